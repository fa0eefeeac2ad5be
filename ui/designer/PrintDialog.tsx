import { useEffect, useId, useRef, useState } from 'react';
import { CircleAlert, CircleCheck, LoaderCircle, Printer, Scissors } from 'lucide-react';
import type { LabelDocument } from '../model/labelTypes';
import { errorText } from '../stores/bridge';
import { usePrinterStore } from '../stores/printerStore';
import { useSettingsStore } from '../stores/settingsStore';
import { Button } from '../widgets/Button';
import { PageDialog } from '../widgets/PageDialog';
import { useTypedField } from '../widgets/useTypedField';
import { LabelPreview } from './LabelPreview';
import { unencodableSymbol } from './printableSymbols';
import { SelectField } from './SelectField';
import {
  MAX_DENSITY,
  MAX_STEPPED_COPIES,
  MIN_COPIES,
  MIN_DENSITY,
  PAPER_TYPES,
  PRINT_SPEEDS,
  readCopies,
  stepCopies,
  type PaperType,
} from './printOptions';
import styles from './PrintDialog.module.css';

const SPEED_OPTIONS = PRINT_SPEEDS.map((speed) => ({ value: String(speed.value), label: speed.label }));

/** How long the success message shows before the dialog closes itself. */
export const CLOSE_AFTER_SUCCESS_MS = 1500;

export interface PrintDialogProps {
  open: boolean;
  onClose: () => void;
  document: LabelDocument;
  onOpenConnectModal: () => void;
  defaultCopies?: number;
}

interface Message {
  kind: 'success' | 'error';
  text: string;
}

function startingSettings() {
  const { density, speed, autoCut } = useSettingsStore.getState();
  return { density, speed, autoCut };
}

export function PrintDialog({ open, onClose, document, onOpenConnectModal, defaultCopies }: PrintDialogProps) {
  const connectedDevice = usePrinterStore((s) => s.connectedDevice);
  const isPrinting = usePrinterStore((s) => s.isPrinting);
  const printDocument = usePrinterStore((s) => s.printDocument);

  const [initial] = useState(startingSettings);
  const [copies, setCopies] = useState(() => readCopies(defaultCopies));
  const [density, setDensity] = useState(initial.density);
  const [speed, setSpeed] = useState(initial.speed);
  const [autoCut, setAutoCut] = useState(initial.autoCut);
  const [paperType, setPaperType] = useState<PaperType>('gap');
  const [message, setMessage] = useState<Message | null>(null);
  const copiesField = useTypedField(copies, setCopies, readCopies);

  // The count follows the owner's default only when that default changes; a count typed here survives reopening.
  const [copiesDefault, setCopiesDefault] = useState(defaultCopies);
  if (!Object.is(defaultCopies, copiesDefault)) {
    setCopiesDefault(defaultCopies);
    copiesField.commit();
    setCopies(readCopies(defaultCopies));
  }
  // A success already shown is over once the user closes the dialog.
  const [wasOpen, setWasOpen] = useState(open);
  if (open !== wasOpen) {
    setWasOpen(open);
    // A closed dialog's field is left without a blur; it shows the count kept when it opens again.
    if (!open) copiesField.commit();
    if (!open && message?.kind === 'success') setMessage(null);
  }

  const fieldId = useId();
  const closeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(closeTimer.current), []);
  // The pending self-close belongs to the opening that printed; it must not close the next one.
  useEffect(() => {
    if (!open) clearTimeout(closeTimer.current);
  }, [open]);

  const printNow = async () => {
    if (!connectedDevice) {
      onOpenConnectModal();
      return;
    }
    clearTimeout(closeTimer.current);
    setMessage(null);
    // A count still being typed is read now, and the field shows the count sent.
    const count = copiesField.commit();
    try {
      await printDocument(document, { copies: count, density, speed, paperType, autoCut }, unencodableSymbol);
    } catch (failure) {
      setMessage({ kind: 'error', text: `Failed to print: ${errorText(failure)}` });
      return;
    }
    setMessage({ kind: 'success', text: `Label printed successfully! (${count} copies)` });
    closeTimer.current = setTimeout(() => {
      onClose();
      setMessage(null);
    }, CLOSE_AFTER_SUCCESS_MS);
  };

  const footer = (
    <>
      <Button variant="secondary" size="md" onClick={onClose} disabled={isPrinting}>
        Cancel
      </Button>
      <Button variant="primary" size="md" className={styles.printButton} onClick={printNow} disabled={isPrinting}>
        {isPrinting ? (
          <>
            <LoaderCircle size={14} className={styles.spin} aria-hidden="true" />
            Printing…
          </>
        ) : (
          <>
            <Printer size={14} aria-hidden="true" />
            Print Now
          </>
        )}
      </Button>
    </>
  );

  return (
    <PageDialog
      open={open}
      onClose={onClose}
      title="Print Label"
      description="Preview and configure label output before sending to your thermal printer."
      maxWidth="780px"
      footer={footer}
    >
      <div className={styles.columns}>
        <LabelPreview document={document} />

        <div className={styles.options}>
          <div className={styles.printerCard}>
            <Printer size={18} className={styles.printerIcon} aria-hidden="true" />
            <div className={styles.printerText}>
              <div className={styles.printerName}>{connectedDevice?.name ?? 'No printer selected'}</div>
              <div className={styles.printerDetail}>
                {connectedDevice?.detail ?? 'Click Change to pick a USB or COM printer'}
              </div>
            </div>
            <Button variant="secondary" size="sm" onClick={onOpenConnectModal}>
              Change
            </Button>
          </div>

          <div className={styles.field}>
            <label className={styles.label} htmlFor={`${fieldId}-copies`}>
              Copies
            </label>
            <div className={styles.copiesRow}>
              <button
                type="button"
                className={styles.stepButton}
                aria-label="Fewer copies"
                onClick={() => setCopies(stepCopies(copiesField.commit(), -1))}
              >
                −
              </button>
              <input
                id={`${fieldId}-copies`}
                className={styles.copiesInput}
                type="number"
                min={MIN_COPIES}
                max={MAX_STEPPED_COPIES}
                {...copiesField.inputProps}
              />
              <button
                type="button"
                className={styles.stepButton}
                aria-label="More copies"
                onClick={() => setCopies(stepCopies(copiesField.commit(), 1))}
              >
                +
              </button>
            </div>
          </div>

          <div className={styles.field}>
            <div className={styles.labelRow}>
              <label className={styles.label} htmlFor={`${fieldId}-density`}>
                Darkness (Density)
              </label>
              <span className={styles.densityValue}>
                {density} / {MAX_DENSITY}
              </span>
            </div>
            <input
              id={`${fieldId}-density`}
              className={styles.slider}
              type="range"
              min={MIN_DENSITY}
              max={MAX_DENSITY}
              step={1}
              value={density}
              onChange={(e) => setDensity(Number(e.target.value))}
            />
          </div>

          <SelectField
            label="Print Speed"
            value={String(speed)}
            options={SPEED_OPTIONS}
            onChange={(value) => setSpeed(Number(value))}
          />

          <SelectField
            label="Paper Media Type"
            value={paperType}
            options={PAPER_TYPES}
            onChange={(value) => setPaperType(value as PaperType)}
          />

          <label className={styles.cutRow} htmlFor={`${fieldId}-autocut`}>
            <span className={styles.cutText}>
              <Scissors size={14} aria-hidden="true" />
              Auto-Cut Paper
            </span>
            <input
              id={`${fieldId}-autocut`}
              className={styles.checkbox}
              type="checkbox"
              checked={autoCut}
              onChange={(e) => setAutoCut(e.target.checked)}
            />
          </label>

          {message && (
            <div
              role={message.kind === 'error' ? 'alert' : 'status'}
              className={`${styles.banner} ${message.kind === 'error' ? styles.bannerError : styles.bannerSuccess}`}
            >
              {message.kind === 'error' ? (
                <CircleAlert size={16} aria-hidden="true" />
              ) : (
                <CircleCheck size={16} aria-hidden="true" />
              )}
              <span>{message.text}</span>
            </div>
          )}
        </div>
      </div>
    </PageDialog>
  );
}
