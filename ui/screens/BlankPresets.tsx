import { FileText } from 'lucide-react';
import { LABEL_SIZE_PRESETS } from '../model/labelSizePresets';
import type { LabelSize } from '../model/labelTypes';
import styles from './BlankPresets.module.css';

// "Custom" has no size of its own to start from; the designer sets it.
const STARTABLE_PRESETS = LABEL_SIZE_PRESETS.filter((preset) => preset.name !== 'Custom');

/** A label size as the dashboard captions it: "58 × 40 mm". */
export function sizeInMm(size: LabelSize): string {
  return `${size.width} × ${size.height} mm`;
}

export function BlankPresets({ onStartBlank }: { onStartBlank: (size: LabelSize) => void }) {
  return (
    <section className={styles.section}>
      <h2 className={styles.title}>Blank Canvas Presets</h2>
      <div className={styles.grid}>
        {STARTABLE_PRESETS.map((preset) => (
          <button key={preset.name} type="button" className={styles.preset} onClick={() => onStartBlank(preset)}>
            <span className={styles.name}>
              <FileText size={16} />
              {preset.name}
            </span>
            <span className={styles.dimensions}>{sizeInMm(preset)} (203 DPI)</span>
          </button>
        ))}
      </div>
    </section>
  );
}
