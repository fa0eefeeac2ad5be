// Text, line and box nodes: drawn directly by Konva, no rendered image.
import type Konva from 'konva';
import { Line, Rect, Text } from 'react-konva';
import type { BoxElement, LineElement, TextElement } from '../model/labelTypes';
import { INK } from './canvasColours';
import type { ElementNodeProps } from './elementNodeProps';
import { dragEndHandler, positionMm, settleNode, stretchedMm } from './nodeWriteBack';
import { canvasFontMm } from './printerFonts';

export const TEXT_FONT_FAMILY = "-apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, sans-serif";

type PlainNodeProps<E extends TextElement | LineElement | BoxElement> = Omit<ElementNodeProps<E>, 'onImageChange'>;

function commonProps<E extends TextElement | LineElement | BoxElement>({
  el,
  scale,
  onSelect,
  onChange,
}: PlainNodeProps<E>) {
  return {
    id: el.id,
    x: el.x * scale,
    y: el.y * scale,
    draggable: true,
    onClick: onSelect,
    onTap: onSelect,
    onDragEnd: dragEndHandler(el, scale, onChange),
  };
}

/** Outline width: `thickness` counts quarter millimetres, never thinner than a pixel. */
export function strokePx(thickness: number, scale: number): number {
  return Math.max(1, (thickness * scale) / 4);
}

/** How far beside a box's outline a press still takes the box, in pixels. */
export const OUTLINE_HIT_TOLERANCE_PX = 4;

export function TextNode(props: PlainNodeProps<TextElement>) {
  const { el, scale, onChange } = props;
  // The handles may move a text but never change its printer font.
  const onTransformEnd = (event: Konva.KonvaEventObject<Event>) => {
    onChange(positionMm(event.target, scale));
    settleNode(event.target, el, scale);
  };
  return (
    <Text
      {...commonProps(props)}
      text={el.content}
      fontSize={canvasFontMm(el.fontSize) * scale}
      fontFamily={TEXT_FONT_FAMILY}
      fontStyle={el.bold ? 'bold' : 'normal'}
      fill={INK}
      rotation={el.rotation}
      onTransformEnd={onTransformEnd}
    />
  );
}

export function LineNode(props: PlainNodeProps<LineElement>) {
  const { el, scale, onChange } = props;
  const lengthPx = el.width * scale;
  const onTransformEnd = (event: Konva.KonvaEventObject<Event>) => {
    const node = event.target;
    onChange({ ...positionMm(node, scale), width: stretchedMm(lengthPx, node.scaleX(), scale, 1) });
    settleNode(node, el, scale);
  };
  return (
    <Line
      {...commonProps(props)}
      points={[0, 0, lengthPx, 0]}
      stroke={INK}
      strokeWidth={strokePx(el.thickness, scale)}
      onTransformEnd={onTransformEnd}
    />
  );
}

export function BoxNode(props: PlainNodeProps<BoxElement>) {
  const { el, scale, onChange } = props;
  const strokeWidth = strokePx(el.thickness, scale);
  const onTransformEnd = (event: Konva.KonvaEventObject<Event>) => {
    const node = event.target;
    onChange({
      ...positionMm(node, scale),
      width: stretchedMm(node.width(), node.scaleX(), scale, 5),
      height: stretchedMm(node.height(), node.scaleY(), scale, 5),
    });
    settleNode(node, el, scale);
  };
  return (
    <Rect
      {...commonProps(props)}
      width={el.width * scale}
      height={el.height * scale}
      stroke={INK}
      strokeWidth={strokeWidth}
      // Only the outline takes the pointer, so elements inside the box stay within reach.
      fillEnabled={false}
      hitStrokeWidth={strokeWidth + 2 * OUTLINE_HIT_TOLERANCE_PX}
      onTransformEnd={onTransformEnd}
    />
  );
}
