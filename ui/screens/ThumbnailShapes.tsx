import type { BoxElement, LineElement, TextElement } from '../model/labelTypes';
import { thumbnailFontMm } from '../designer/printerFonts';

/** A text element in a thumbnail, in its printer font's size; `rotated` turns it as the label does. */
export function ThumbnailText({ element, rotated }: { element: TextElement; rotated: boolean }) {
  return (
    <text
      x={element.x}
      y={element.y}
      dominantBaseline="hanging"
      fontSize={thumbnailFontMm(element.fontSize)}
      fontWeight={element.bold ? 700 : 400}
      fontFamily="sans-serif"
      fill="#000"
      transform={rotated && element.rotation ? `rotate(${element.rotation} ${element.x} ${element.y})` : undefined}
    >
      {element.content}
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
