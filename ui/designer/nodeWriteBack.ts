// Turning a dragged or resized Konva node back into millimetres for the store.
import type Konva from 'konva';
import type { LabelElement } from '../model/labelTypes';
import { roundToTenth } from '../model/rounding';

/** The node's position in millimetres (a tenth). */
export function positionMm(node: Konva.Node, scale: number): { x: number; y: number } {
  return { x: roundToTenth(node.x() / scale), y: roundToTenth(node.y() / scale) };
}

/** A length the handles stretched by `nodeScale`, in millimetres (a tenth), at least `min`. */
export function stretchedMm(lengthPx: number, nodeScale: number, scale: number, min: number): number {
  return Math.max(min, roundToTenth((lengthPx * nodeScale) / scale));
}

/**
 * Puts the node back where the element was before the change and unscaled:
 * when the store's answer differs (a new size, a snapped position) React
 * redraws it there, and when it does not the node must not stay where the
 * pointer left it.
 */
export function settleNode(node: Konva.Node, el: LabelElement, scale: number): void {
  node.position({ x: el.x * scale, y: el.y * scale });
  node.scale({ x: 1, y: 1 });
}

/** The drag-end handler every element node shares. */
export function dragEndHandler<E extends LabelElement>(
  el: E,
  scale: number,
  onChange: (patch: Partial<E>) => void,
): (event: Konva.KonvaEventObject<DragEvent>) => void {
  return (event) => {
    onChange(positionMm(event.target, scale) as Partial<E>);
    settleNode(event.target, el, scale);
  };
}
