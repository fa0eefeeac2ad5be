import type { LabelElement } from '../model/labelTypes';
import { thumbnailFontMm } from '../designer/printerFonts';
import { thumbnailPixelSize } from './templateThumbnailShapes';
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

function ElementShape({ element }: { element: LabelElement }) {
  switch (element.type) {
    case 'text':
      return (
        <text
          x={element.x}
          y={element.y}
          dominantBaseline="hanging"
          fontSize={thumbnailFontMm(element.fontSize)}
          fontWeight={element.bold ? 700 : 400}
          fontFamily="sans-serif"
          fill="#000"
        >
          {element.content}
        </text>
      );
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
      return (
        <line
          x1={element.x}
          y1={element.y}
          x2={element.x + element.width}
          y2={element.y}
          stroke="#000"
          strokeWidth={strokeWidth(element.thickness)}
        />
      );
    case 'box':
      return (
        <rect
          x={element.x}
          y={element.y}
          width={element.width}
          height={element.height}
          fill="none"
          stroke="#000"
          strokeWidth={strokeWidth(element.thickness)}
        />
      );
    default:
      return null;
  }
}

/** A plain drawing of a label for the library's cards: symbols as black blocks, text unrotated. */
export function LibraryThumbnail({ width, height, elements, maxW = 200, maxH = 90 }: LibraryThumbnailProps) {
  const shown = thumbnailPixelSize({ name: '', width, height }, maxW, maxH);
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
        <ElementShape key={element.id} element={element} />
      ))}
    </svg>
  );
}
