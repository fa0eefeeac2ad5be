import type { BoxElement, LabelSize, LineElement, TextElement } from '../model/labelTypes';
import { thumbnailFontMm } from '../designer/printerFonts';
import { textReachMm, textWithinReach } from './templateThumbnailShapes';

export interface ThumbnailTextProps {
  element: TextElement;
  /** the label it is drawn on, whose edges clip it */
  label: Pick<LabelSize, 'width' | 'height'>;
  /** turns the text as the label does */
  rotated: boolean;
}

/** A text element in a thumbnail, in its printer font's size, drawn only as far as the label can show it. */
export function ThumbnailText({ element, label, rotated }: ThumbnailTextProps) {
  const turned = rotated && Boolean(element.rotation);
  const fontMm = thumbnailFontMm(element.fontSize);
  return (
    <text
      x={element.x}
      y={element.y}
      dominantBaseline="hanging"
      fontSize={fontMm}
      fontWeight={element.bold ? 700 : 400}
      fontFamily="sans-serif"
      fill="#000"
      transform={turned ? `rotate(${element.rotation} ${element.x} ${element.y})` : undefined}
    >
      {textWithinReach(element.content, textReachMm(element, label, turned), fontMm)}
    </text>
  );
}

/** A line or a box outline in a thumbnail. */
export function ThumbnailOutline({ element, strokeWidth }: { element: LineElement | BoxElement; strokeWidth: number }) {
  if (element.type === 'line') {
    return (
      <line
        x1={element.x}
        y1={element.y}
        x2={element.x + element.width}
        y2={element.y}
        stroke="#000"
        strokeWidth={strokeWidth}
      />
    );
  }
  return (
    <rect
      x={element.x}
      y={element.y}
      width={element.width}
      height={element.height}
      fill="none"
      stroke="#000"
      strokeWidth={strokeWidth}
    />
  );
}
