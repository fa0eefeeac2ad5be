// The shared widgets on a page of their own, with the global sheet, for
// checks that need a real browser's layout and fonts.
import { Printer } from 'lucide-react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import '../../../widgets/global.css';
import { Button } from '../../../widgets/Button';
import { Modal } from '../../../widgets/Modal';
import { TextInput } from '../../../widgets/TextInput';

function WidgetPage({ maxWidth }: { maxWidth?: string | number }) {
  return (
    <div style={{ padding: 24, display: 'flex', flexDirection: 'column', gap: 16 }}>
      <h1>Shared widgets</h1>
      <div style={{ display: 'flex', gap: 8, alignItems: 'center' }}>
        <Button size="sm">Small</Button>
        <Button variant="secondary">Secondary</Button>
        <Button variant="ghost">Ghost</Button>
        <Button variant="destructive" size="lg">
          Delete
        </Button>
        <Button disabled>
          <Printer size={14} /> Disabled
        </Button>
      </div>
      <Modal
        open
        onOpenChange={() => {}}
        title="Connect Printer"
        description="Pick the printer that prints your labels."
        maxWidth={maxWidth}
        footer={
          <>
            <Button variant="ghost">Cancel</Button>
            <Button>Connect</Button>
          </>
        }
      >
        <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
          <TextInput label="Printer IP" placeholder="192.168.1.100" />
          <TextInput label="Port" defaultValue="0" error="Port must be 1 to 65535" />
        </div>
      </Modal>
    </div>
  );
}

const root = createRoot(document.getElementById('root')!);

declare global {
  interface Window {
    showWidgets?: (maxWidth?: string | number) => void;
  }
}

// Drawn before it returns, so a script that measures next finds the new frame, not the last one.
window.showWidgets = (maxWidth) =>
  flushSync(() => root.render(<WidgetPage key={String(maxWidth)} maxWidth={maxWidth} />));
window.showWidgets();
