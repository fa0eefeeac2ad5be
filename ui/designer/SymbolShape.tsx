import type Konva from 'konva';
import { Image as KonvaImage, Rect } from 'react-konva';
import type { BarcodeElement, QRCodeElement } from '../model/labelTypes';
import { PLACEHOLDER_FILL, PLACEHOLDER_OUTLINE, SELECTION } from './canvasColours';
import type { ElementNodeProps } from './elementNodeProps';
import { dragEndHandler, positionMm, settleNode } from './nodeWriteBack';

type SymbolElement = BarcodeElement | QRCodeElement;

interface SymbolShapeProps<E extends SymbolElement> extends Omit<ElementNodeProps<E>, 'onImageChange'> {
  image: HTMLImageElement | null;
  widthPx: number;
  heightPx: number;
  /** the size members to store after the handles stretched the image */
  resizedSize: (node: Konva.Node) => Partial<E>;
}

/**
 * A symbol image stretched to its box, or a light placeholder box while it has
 * none. Only the image carries the element's id, so only it gets the handles.
 */
export function SymbolShape<E extends SymbolElement>({
  el,
  image,
  widthPx,
  heightPx,
  isSelected,
  scale,
  onSelect,
  onChange,
  resizedSize,
}: SymbolShapeProps<E>) {
  const box = {
    x: el.x * scale,
    y: el.y * scale,
    width: widthPx,
    height: heightPx,
    draggable: true,
    onClick: onSelect,
    onTap: onSelect,
    onDragEnd: dragEndHandler(el, scale, onChange),
  };
  if (!image) {
    return (
      <Rect
        {...box}
        fill={PLACEHOLDER_FILL}
        stroke={isSelected ? SELECTION : PLACEHOLDER_OUTLINE}
        strokeWidth={isSelected ? 1.5 : 1}
      />
    );
  }
  const onTransformEnd = (event: Konva.KonvaEventObject<Event>) => {
    const node = event.target;
    onChange({ ...positionMm(node, scale), ...resizedSize(node) });
    settleNode(node, el, scale);
  };
  return (
    <KonvaImage
      {...box}
      id={el.id}
      image={image}
      stroke={isSelected ? SELECTION : undefined}
      strokeWidth={isSelected ? 1.5 : 0}
      onTransformEnd={onTransformEnd}
    />
  );
}
