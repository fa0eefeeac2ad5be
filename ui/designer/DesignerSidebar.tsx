import { Barcode, Minus, Printer, QrCode, RotateCcw, Square, Type, type LucideIcon } from 'lucide-react';
import { useState } from 'react';
import { isLabelSide, MAX_LABEL_SIDE_MM } from '../model/labelSizeBounds';
import { LABEL_SIZE_PRESETS } from '../model/labelSizePresets';
import type { LabelElementType } from '../model/labelTypes';
import { useDesignerStore } from '../stores/designerStore';
import { usePrinterStore } from '../stores/printerStore';
import { Button } from '../widgets/Button';
import { TextInput } from '../widgets/TextInput';
import { NumberField } from './NumberField';
import { numberOr } from './fieldNumbers';
import { paletteElement } from '../model/paletteDefaults';
import { readCopies } from './printOptions';
import { SelectField } from './SelectField';
import styles from './DesignerSidebar.module.css';

export interface DesignerSidebarProps {
  onOpenPrintPreview: () => void;
  onOpenConnectModal: () => void;
}

const PALETTE: readonly { kind: LabelElementType; caption: string; tooltip: string; Icon: LucideIcon }[] = [
  { kind: 'text', caption: 'Text', tooltip: 'Add Text', Icon: Type },
  { kind: 'barcode', caption: 'Barcode', tooltip: 'Add Barcode', Icon: Barcode },
  { kind: 'qrcode', caption: 'QR Code', tooltip: 'Add QR Code', Icon: QrCode },
  { kind: 'line', caption: 'Line', tooltip: 'Add Divider Line', Icon: Minus },
  { kind: 'box', caption: 'Box', tooltip: 'Add Rectangle Box', Icon: Square },
];

const CUSTOM_SIZE_NAME = 'Custom';
const CUSTOM_SIZE_FIELDS = [
  { side: 'width', label: 'W (mm)' },
  { side: 'height', label: 'H (mm)' },
] as const;

const SIZE_OPTIONS = LABEL_SIZE_PRESETS.map(({ name }) => ({ value: name, label: name }));

/** What is wrong with a typed side, short enough for the narrow field; none for a good side or an empty field. */
function sideProblem(text: string): string | undefined {
  const side = numberOr(text, NaN);
  if (Number.isNaN(side) || isLabelSide(side)) return undefined;
  return side > 0 ? `Max ${MAX_LABEL_SIDE_MM} mm` : 'Above 0 mm';
}

export function DesignerSidebar({ onOpenPrintPreview, onOpenConnectModal }: DesignerSidebarProps) {
  const labelSize = useDesignerStore((s) => s.labelSize);
  const copies = useDesignerStore((s) => s.copies);
  const elementCount = useDesignerStore((s) => s.elements.length);
  const orientation = useDesignerStore((s) => s.orientation);
  const { addElement, setLabelSize, setCopies, clearAll } = useDesignerStore.getState();
  const connectedDevice = usePrinterStore((s) => s.connectedDevice);
  const [customSize, setCustomSize] = useState({ width: '', height: '' });

  const applyCustomSize = () => {
    const width = numberOr(customSize.width, NaN);
    const height = numberOr(customSize.height, NaN);
    if (!isLabelSide(width) || !isLabelSide(height)) return;
    setLabelSize({ name: CUSTOM_SIZE_NAME, width, height });
    // The fields show the size taken ("7e1" as 70).
    setCustomSize({ width: String(width), height: String(height) });
  };

  return (
    <aside className={styles.sidebar}>
      <section className={styles.section}>
        <h3 className={styles.title}>Label Size &amp; Feed</h3>
        <SelectField
          ariaLabel="Label size"
          value={labelSize.name}
          options={SIZE_OPTIONS}
          onChange={(name) => {
            const preset = LABEL_SIZE_PRESETS.find((candidate) => candidate.name === name);
            if (preset) setLabelSize(preset);
          }}
        />
        {labelSize.name === CUSTOM_SIZE_NAME && (
          <div className={styles.customRow}>
            {CUSTOM_SIZE_FIELDS.map(({ side, label }) => (
              <TextInput
                key={side}
                label={label}
                type="number"
                value={customSize[side]}
                error={sideProblem(customSize[side])}
                onText={(text) => setCustomSize({ ...customSize, [side]: text })}
                onBlur={applyCustomSize}
              />
            ))}
          </div>
        )}
        <p className={styles.sizeLine}>
          {labelSize.width} × {labelSize.height} mm • {orientation}
        </p>
      </section>

      <section className={styles.section}>
        <h3 className={styles.title}>Add Elements</h3>
        <div className={styles.palette}>
          {PALETTE.map(({ kind, caption, tooltip, Icon }) => (
            <button
              key={kind}
              type="button"
              className={styles.paletteButton}
              title={tooltip}
              onClick={() => addElement(paletteElement(kind, useDesignerStore.getState().labelSize))}
            >
              <Icon size={16} aria-hidden />
              <span>{caption}</span>
            </button>
          ))}
        </div>
      </section>

      <section className={`${styles.section} ${styles.output}`}>
        <h3 className={styles.title}>Print Output</h3>
        <NumberField
          label="Default Copies"
          shown={String(copies)}
          min={1}
          max={99}
          onText={(text) => setCopies(readCopies(text))}
        />
        <div className={styles.status}>
          {connectedDevice ? (
            <>
              <span className={styles.connected}>● {connectedDevice.name}</span>
              <button type="button" className={styles.linkButton} onClick={onOpenConnectModal}>
                Change
              </button>
            </>
          ) : (
            <>
              <span className={styles.offline}>● Offline</span>
              <button type="button" className={styles.linkButton} onClick={onOpenConnectModal}>
                Connect
              </button>
            </>
          )}
        </div>
        <Button className={styles.fullWidth} disabled={elementCount === 0} onClick={onOpenPrintPreview}>
          <Printer size={14} aria-hidden />
          Print Label ({elementCount})
        </Button>
        <Button className={styles.fullWidth} variant="secondary" onClick={clearAll}>
          <RotateCcw size={14} aria-hidden />
          Clear Canvas
        </Button>
      </section>
    </aside>
  );
}
