import type { LabelElement, LabelSize, LabelTemplate } from '../model/labelTypes';
import { barcodeBars, outlineStroke, qrPattern, thumbnailPixelSize } from './templateThumbnailShapes';
import { ThumbnailOutline, ThumbnailText } from './ThumbnailShapes';
import styles from './TemplateThumbnail.module.css';

export interface TemplateThumbnailProps {
  template: LabelTemplate;
  maxW?: number;
  maxH?: number;
  /** false leaves the label blank at its full size, so drawing it later moves nothing */
  drawn?: boolean;
}

function ThumbnailElement({ element, label }: { element: LabelElement; label: LabelSize }) {
  switch (element.type) {
    case 'text':
      return <ThumbnailText element={element} label={label} rotated />;
    case 'barcode':
      return (
        <g>
          {barcodeBars(element).map((bar, index) => (
            <rect key={index} x={bar.x} y={bar.y} width={bar.width} height={bar.height} fill="#000" />
          ))}
          {element.showText === true && (
            <text
              x={element.x + element.width / 2}
              y={element.y + element.height}
              textAnchor="middle"
              fontSize={Math.min(2.3, element.height * 0.28)}
              fontFamily="Courier, monospace"
              fill="#000"
            >
              {element.content}
            </text>
          )}
        </g>
      );
    case 'qrcode': {
      const { finders, dots } = qrPattern(element.size);
      return (
        <g transform={`translate(${element.x} ${element.y})`}>
          <rect width={element.size} height={element.size} fill="#fff" stroke="#000" strokeWidth={0.4} />
          {finders.map(({ outer, inner }, index) => (
            <g key={index}>
              <rect {...outer} fill="none" stroke="#000" strokeWidth={0.6} />
              <rect {...inner} fill="#000" />
            </g>
          ))}
          {dots.map((dot, index) => (
            <rect key={index} {...dot} fill="#000" />
          ))}
        </g>
      );
    }
    case 'line':
    case 'box':
      return <ThumbnailOutline element={element} strokeWidth={outlineStroke(element.thickness)} />;
    default:
      return null;
  }
}

/** A catalog template drawn as an SVG in the label's own millimetres. */
export function TemplateThumbnail({ template, maxW = 200, maxH = 94, drawn = true }: TemplateThumbnailProps) {
  const { width, height } = template.size;
  const pixels = thumbnailPixelSize(template.size, maxW, maxH);
  return (
    <div className={styles.frame}>
      <svg
        className={styles.label}
        viewBox={`0 0 ${width} ${height}`}
        style={{ width: pixels.width, height: pixels.height }}
        role="img"
        aria-label={template.name}
      >
        <rect x={0} y={0} width={width} height={height} fill="#fff" />
        {drawn &&
          template.elements.map((element) => (
            <ThumbnailElement key={element.id} element={element} label={template.size} />
          ))}
      </svg>
    </div>
  );
}
