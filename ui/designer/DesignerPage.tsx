import { useEffect, useRef, useState, type ChangeEvent } from 'react';
import { isDesktopHost } from '../stores/bridge';
import { openLabelInDesigner, useDesignerStore } from '../stores/designerStore';
import { useSavedLabelsStore } from '../stores/savedLabelsStore';
import { useStorageNoticesStore } from '../stores/storageNotices';
import { ConnectPrinterModal } from '../printing/ConnectPrinterModal';
import { offerJsonFile } from '../widgets/downloadJsonFile';
import { DesignCanvas } from './DesignCanvas';
import { DesignerNotice } from './DesignerNotice';
import { DesignerSidebar } from './DesignerSidebar';
import { DesignerToolbar } from './DesignerToolbar';
import { runDesignerShortcut } from './designerShortcuts';
import { ElementInspector } from './SelectionPanel';
import {
  importedNotice,
  LABEL_FILE_TOO_LARGE,
  labelExportFileName,
  labelExportJson,
  MAX_LABEL_FILE_BYTES,
  readLabelFile,
} from './labelExport';
import { PrintDialog } from './PrintDialog';
import { SaveLabelDialog, type SaveLabelFields } from './SaveLabelDialog';
import { DEFAULT_LABEL_CATEGORY, suggestedLabelName } from './saveLabel';
import styles from './DesignerPage.module.css';

export const NOTICE_MS = 3500;
const UNREADABLE_FILE = 'Could not parse JSON file.';

/** The label designer: sidebar, toolbar and canvas, inspector, and their dialogs. */
export function DesignerPage() {
  const labelSize = useDesignerStore((s) => s.labelSize);
  const elements = useDesignerStore((s) => s.elements);
  const copies = useDesignerStore((s) => s.copies);
  const [printOpen, setPrintOpen] = useState(false);
  const [connectOpen, setConnectOpen] = useState(false);
  const [saveOpen, setSaveOpen] = useState(false);
  const [saveFields, setSaveFields] = useState<SaveLabelFields>({
    name: '',
    category: DEFAULT_LABEL_CATEGORY,
    description: '',
  });
  const [notice, setNotice] = useState<{ text: string; refused: boolean } | null>(null);
  const fileField = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (runDesignerShortcut(event, useDesignerStore.getState())) event.preventDefault();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  useEffect(() => {
    if (!notice) return;
    const timer = setTimeout(() => setNotice(null), NOTICE_MS);
    return () => clearTimeout(timer);
  }, [notice]);

  // A new object each time, so the same text shown twice restarts its timer.
  const show = (text: string, refused = false) => setNotice({ text, refused });

  const openSaveDialog = () => {
    setSaveFields({ name: suggestedLabelName(labelSize), category: DEFAULT_LABEL_CATEGORY, description: '' });
    setSaveOpen(true);
  };

  const saveToLibrary = () => {
    const name = saveFields.name.trim();
    const description = saveFields.description.trim();
    const saved = useSavedLabelsStore.getState().saveLabel({
      name,
      category: saveFields.category,
      ...(description ? { description } : {}),
      size: labelSize,
      elements,
    });
    // A save that was not kept leaves the dialog open; the page frame says why.
    if (!saved) return;
    setSaveOpen(false);
    show(`Saved "${name}" to Library!`);
  };

  const exportLabel = async () => {
    const saved = await offerJsonFile(
      labelExportFileName(labelSize),
      labelExportJson(saveFields.name, labelSize, elements, new Date()),
      isDesktopHost(),
      useStorageNoticesStore.getState().report,
    );
    if (saved) show('Exported label JSON!');
  };

  const applyLabelFile = (text: string) => {
    const reading = readLabelFile(text);
    if (reading.kind === 'invalid-schema') return window.alert('Invalid label JSON schema.');
    if (reading.kind === 'not-json') return window.alert(UNREADABLE_FILE);
    try {
      openLabelInDesigner(reading.size, reading.elements, useDesignerStore);
    } catch {
      return window.alert(UNREADABLE_FILE);
    }
    show(importedNotice(reading.name, reading.leftOut));
  };

  const importLabel = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Emptied at once, so choosing the same file again is a change too.
    event.target.value = '';
    if (!file) return;
    if (file.size > MAX_LABEL_FILE_BYTES) return show(LABEL_FILE_TOO_LARGE, true);
    file.text().then(applyLabelFile, () => window.alert(UNREADABLE_FILE));
  };

  return (
    <div className={styles.page}>
      <DesignerSidebar onOpenPrintPreview={() => setPrintOpen(true)} onOpenConnectModal={() => setConnectOpen(true)} />
      <main className={styles.centre}>
        <DesignerToolbar
          onSave={openSaveDialog}
          onExport={exportLabel}
          onImport={() => fileField.current?.click()}
          onPrintPreview={() => setPrintOpen(true)}
        />
        <div className={styles.canvasArea}>
          <DesignCanvas />
        </div>
      </main>
      <ElementInspector />

      <input
        ref={fileField}
        className={styles.fileField}
        type="file"
        accept=".json"
        tabIndex={-1}
        aria-hidden
        onChange={importLabel}
      />
      <SaveLabelDialog
        open={saveOpen}
        onClose={() => setSaveOpen(false)}
        fields={saveFields}
        onFieldsChange={setSaveFields}
        onSave={saveToLibrary}
        size={labelSize}
        elementCount={elements.length}
      />
      <PrintDialog
        open={printOpen}
        onClose={() => setPrintOpen(false)}
        document={{ size: labelSize, elements }}
        onOpenConnectModal={() => {
          setPrintOpen(false);
          setConnectOpen(true);
        }}
        defaultCopies={copies}
      />
      <ConnectPrinterModal open={connectOpen} onClose={() => setConnectOpen(false)} />
      {notice && <DesignerNotice text={notice.text} refused={notice.refused} />}
    </div>
  );
}
