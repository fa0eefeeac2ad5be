import { Trash } from 'lucide-react';
import type { ReactNode } from 'react';
import type { LabelElement, QRErrorCorrection } from '../model/labelTypes';
import { normalizeRotation } from '../model/rotation';
import { useDesignerStore, type LabelElementPatch } from '../stores/designerStore';
import { Button } from '../widgets/Button';
import { TextInput } from '../widgets/TextInput';
import { BARCODE_TYPES } from './barcodeTypes';
import { nonZeroOr, numberOr, shownNumber, wholeCountOr } from './fieldNumbers';
import { NumberField } from './NumberField';
import { PRINTER_FONTS } from './printerFonts';
import { SelectField } from './SelectField';
import styles from './ElementProperties.module.css';

export const QR_ERROR_LEVELS: readonly { value: QRErrorCorrection; label: string }[] = [
  { value: 'L', label: 'L (7% Recovery)' },
  { value: 'M', label: 'M (15% Recovery - Standard)' },
  { value: 'Q', label: 'Q (25% Recovery)' },
  { value: 'H', label: 'H (30% Recovery - High)' },
];

const FONT_OPTIONS = Object.entries(PRINTER_FONTS).map(([value, font]) => ({ value, label: font.label }));

function CheckField({
  label,
  checked,
  onChange,
}: {
  label: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
}) {
  return (
    <label className={`${styles.check} ${styles.wide}`}>
      <input type="checkbox" checked={checked} onChange={(event) => onChange(event.target.checked)} />
      {label}
    </label>
  );
}

function Wide({ children }: { children: ReactNode }) {
  return <div className={styles.wide}>{children}</div>;
}

/** The fields of one element's kind; every change is one `updateElement`. */
function KindFields({ element, update }: { element: LabelElement; update: (patch: LabelElementPatch) => void }) {
  switch (element.type) {
    case 'text':
      return (
        <>
          <Wide>
            <TextInput label="Text Content" value={element.content} onText={(content) => update({ content })} />
          </Wide>
          <SelectField
            className={styles.wide}
            label="Font Size"
            value={element.fontSize}
            options={FONT_OPTIONS}
            onChange={(fontSize) => update({ fontSize })}
          />
          <CheckField
            label="Bold Multiplier (Double Dot)"
            checked={element.bold}
            onChange={(bold) => update({ bold })}
          />
        </>
      );
    case 'barcode':
      return (
        <>
          <Wide>
            <TextInput label="Barcode Value" value={element.content} onText={(content) => update({ content })} />
          </Wide>
          <SelectField
            label="Symbology"
            value={element.barcodeType}
            options={BARCODE_TYPES}
            onChange={(barcodeType) => update({ barcodeType })}
          />
          <NumberField
            label="Height (mm)"
            shown={shownNumber(element.height)}
            onText={(text) => update({ height: nonZeroOr(text, 10) })}
          />
          <CheckField
            label="Show Human-Readable Value"
            checked={element.showText}
            onChange={(showText) => update({ showText })}
          />
        </>
      );
    case 'qrcode':
      return (
        <>
          <Wide>
            <TextInput
              label="QR Content (URL or Text)"
              value={element.content}
              onText={(content) => update({ content })}
            />
          </Wide>
          <NumberField
            label="Size (mm)"
            shown={shownNumber(element.size)}
            min={8}
            max={80}
            onText={(text) => update({ size: nonZeroOr(text, 20) })}
          />
          <SelectField
            label="Error Recovery"
            value={element.errorCorrection}
            options={QR_ERROR_LEVELS}
            onChange={(level) => update({ errorCorrection: level as QRErrorCorrection })}
          />
        </>
      );
    case 'line':
      return (
        <>
          <NumberField
            label="Length (mm)"
            shown={shownNumber(element.width, 1)}
            onText={(text) => update({ width: nonZeroOr(text, 10) })}
          />
          <NumberField
            label="Thickness (px)"
            shown={shownNumber(element.thickness)}
            min={1}
            max={12}
            onText={(text) => update({ thickness: wholeCountOr(text, 1) })}
          />
        </>
      );
    case 'box':
      return (
        <>
          <NumberField
            label="Width (mm)"
            shown={shownNumber(element.width, 1)}
            onText={(text) => update({ width: nonZeroOr(text, 10) })}
          />
          <NumberField
            label="Height (mm)"
            shown={shownNumber(element.height, 1)}
            onText={(text) => update({ height: nonZeroOr(text, 10) })}
          />
          <NumberField
            label="Border (px)"
            shown={shownNumber(element.thickness)}
            min={1}
            max={12}
            onText={(text) => update({ thickness: wholeCountOr(text, 1) })}
          />
        </>
      );
    default:
      return null;
  }
}

/** The Properties tab for the selected element. */
export function ElementProperties({ element }: { element: LabelElement }) {
  const { updateElement, removeElement, bringToFront, sendToBack } = useDesignerStore.getState();
  const update = (patch: LabelElementPatch) => updateElement(element.id, patch);
  const kind = String(element.type);

  return (
    <div className={styles.properties}>
      <div className={styles.header}>
        <h4 className={styles.heading}>{kind.charAt(0).toUpperCase() + kind.slice(1)} Settings</h4>
        <button
          type="button"
          className={styles.delete}
          title="Delete element"
          aria-label="Delete element"
          onClick={() => removeElement(element.id)}
        >
          <Trash size={14} aria-hidden />
        </button>
      </div>
      <div className={styles.grid}>
        <NumberField
          label="X (mm)"
          step={0.5}
          shown={shownNumber(element.x, 1)}
          onText={(text) => update({ x: numberOr(text, 0) })}
        />
        <NumberField
          label="Y (mm)"
          step={0.5}
          shown={shownNumber(element.y, 1)}
          onText={(text) => update({ y: numberOr(text, 0) })}
        />
        <KindFields element={element} update={update} />
        <NumberField
          className={styles.wide}
          label="Rotation (°)"
          shown={shownNumber(element.rotation)}
          min={0}
          max={270}
          step={90}
          onText={(text) => update({ rotation: normalizeRotation(numberOr(text, 0)) })}
        />
      </div>
      <div className={styles.order}>
        <Button variant="secondary" size="sm" onClick={() => bringToFront(element.id)}>
          Bring to Front
        </Button>
        <Button variant="secondary" size="sm" onClick={() => sendToBack(element.id)}>
          Send to Back
        </Button>
      </div>
    </div>
  );
}
