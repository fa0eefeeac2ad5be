import type { CSSProperties } from 'react';
import type { LabelDocument } from '../model/labelTypes';
import {
  barPatternBars,
  barPatternWidths,
  previewBlocks,
  previewSheet,
  type PreviewBarcode,
  type PreviewBlock,
} from './printPreview';
import styles from './LabelPreview.module.css';

// A stand-in pictogram of a QR code: the preview shows where the symbol goes,
// the printer draws the real one.
const QR_PICTOGRAM_PATH =
  'M2 2h7v7H2V2zm2 2v3h3V4H4zm11-2h7v7h-7V2zm2 2v3h3V4h-3zM2 15h7v7H2v-7zm2 2v3h3v-3H4zm13-2h2v2h-2v-2z' +
  'm-2 2h2v2h-2v-2zm4 0h2v2h-2v-2zm-2 2h2v2h-2v-2zm-2 2h2v2h-2v-2zm4 0h2v2h-2v-2zM11 2h2v4h-2V2z' +
  'm0 6h2v2h-2V8zm0 4h2v2h-2v-2zm-4 1h2v2H7v-2zm4 2h2v2h-2v-2zm-2 2h2v2H9v-2zm2 2h2v2h-2v-2z';

function BarPattern({ content }: { content: string }) {
  const { bars, total } = barPatternBars(barPatternWidths(content));
  return (
    <svg className={styles.bars} viewBox={`0 0 ${total} 30`} preserveAspectRatio="none" aria-hidden="true">
      {bars.map((bar) => (
        <rect key={bar.x} x={bar.x} y={0} width={bar.width} height={30} />
      ))}
    </svg>
  );
}

function BarcodeBlock({ block }: { block: PreviewBarcode }) {
  return (
    <div className={styles.barcode} style={{ width: block.widthPx, height: block.heightPx }}>
      <div className={styles.barsBox} style={{ height: block.showText ? '75%' : '100%' }}>
        <BarPattern content={block.content} />
      </div>
      {block.showText && (
        <div className={styles.caption} style={{ fontSize: block.captionPx }}>
          {block.content}
        </div>
      )}
    </div>
  );
}

function Block({ block }: { block: PreviewBlock }) {
  const position: CSSProperties = { left: block.left, top: block.top };
  switch (block.kind) {
    case 'text':
      return (
        <div
          className={`${styles.block} ${styles.text}`}
          data-kind="text"
          style={{
            ...position,
            fontSize: block.fontPx,
            fontWeight: block.bold ? 700 : 400,
            width: block.widthPx,
            maxWidth: block.maxWidthPx,
            transform: block.rotation !== 0 ? `rotate(${block.rotation}deg)` : undefined,
          }}
        >
          {block.content}
        </div>
      );
    case 'barcode':
      return (
        <div className={styles.block} data-kind="barcode" style={position}>
          <BarcodeBlock block={block} />
        </div>
      );
    case 'qrcode':
      return (
        <div
          className={`${styles.block} ${styles.qr}`}
          data-kind="qrcode"
          style={{ ...position, width: block.sidePx, height: block.sidePx }}
        >
          <svg viewBox="0 0 24 24" aria-hidden="true">
            <path d={QR_PICTOGRAM_PATH} />
          </svg>
        </div>
      );
    case 'line':
      return (
        <div
          className={`${styles.block} ${styles.ink}`}
          data-kind="line"
          style={{ ...position, width: block.lengthPx, height: block.thicknessPx }}
        />
      );
    case 'box':
      return (
        <div
          className={`${styles.block} ${styles.box}`}
          data-kind="box"
          style={{ ...position, width: block.widthPx, height: block.heightPx, borderWidth: block.borderPx }}
        />
      );
  }
}

/** The print dialog's scaled drawing of a label: header with name and scale, then the paper. */
export function LabelPreview({ document }: { document: LabelDocument }) {
  const sheet = previewSheet(document.size);
  const blocks = previewBlocks(document.elements, sheet);
  return (
    <section className={styles.preview} aria-label="Label preview">
      <header className={styles.header}>
        <span className={styles.nameChip}>{sheet.title}</span>
        <span className={styles.scaleNote}>{sheet.scalePercent}% scale</span>
      </header>
      <div className={styles.stage}>
        <div
          className={styles.sheet}
          data-testid="preview-sheet"
          style={{ width: sheet.widthPx, height: sheet.heightPx }}
        >
          {blocks.map((block) => (
            <Block key={block.key} block={block} />
          ))}
        </div>
      </div>
    </section>
  );
}
