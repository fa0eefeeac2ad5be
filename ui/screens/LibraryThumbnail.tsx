import type { LabelElement, LabelSize } from '../model/labelTypes';
import { thumbnailPixelSize } from './templateThumbnailShapes';
import { ThumbnailOutline, ThumbnailText } from './ThumbnailShapes';
import styles from './LibraryThumbnail.module.css';

export interface LibraryThumbnailProps {
  /** the label's size, millimetres */
  width: number;
  height: number;
  elements: readonly LabelElement[];
  /** the largest drawing, pixels */
  maxW?: number;
  maxH?: number;
}

const BARCODE_FALLBACK_WIDTH_MM = 30;

/** The stroke of a line or box border: a quarter millimetre a unit, a fixed hairline without one. */
function strokeWidth(thickness: number | undefined): number {
  return thickness ? thickness * 0.4 : 0.8;
}

function ElementShape({ element, label }: { element: LabelElement; label: LabelSize }) {
  switch (element.type) {
    case 'text':
      return <ThumbnailText element={element} label={label} rotated={false} />;
    case 'barcode':
      return (
        <rect
          x={element.x}
          y={element.y}
          width={element.width || BARCODE_FALLBACK_WIDTH_MM}
          height={element.height}
          fill="#000"
          opacity={0.85}
        />
      );
    case 'qrcode':
      return <rect x={element.x} y={element.y} width={element.size} height={element.size} fill="#000" />;
    case 'line':
    case 'box':
      return <ThumbnailOutline element={element} strokeWidth={strokeWidth(element.thickness)} />;
    default:
      return null;
  }
}

/** A plain drawing of a label for the library's cards: symbols as black blocks, text unrotated. */
export function LibraryThumbnail({ width, height, elements, maxW = 200, maxH = 90 }: LibraryThumbnailProps) {
  const label = { name: '', width, height };
  const shown = thumbnailPixelSize(label, maxW, maxH);
  return (
    <svg
      viewBox={`0 0 ${width} ${height}`}
      className={styles.thumbnail}
      style={{ width: shown.width, height: shown.height }}
      role="img"
      aria-label="Label preview"
    >
      <rect x={0} y={0} width={width} height={height} fill="#fff" />
      {elements.map((element) => (
        <ElementShape key={element.id} element={element} label={label} />
      ))}
    </svg>
  );
}
