import { FileText } from 'lucide-react';
import { LABEL_SIZE_PRESETS } from '../model/labelSizePresets';
import type { LabelSize } from '../model/labelTypes';
import styles from './BlankPresets.module.css';

// "Custom" has no size of its own to start from; the designer sets it.
const STARTABLE_PRESETS = LABEL_SIZE_PRESETS.filter((preset) => preset.name !== 'Custom');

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
            <span className={styles.dimensions}>
              {preset.width} × {preset.height} mm (203 DPI)
            </span>
          </button>
        ))}
      </div>
    </section>
  );
}
