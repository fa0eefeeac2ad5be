import type { LabelElement } from '../model/labelTypes';

/** What the canvas gives the node that draws one element. */
export interface ElementNodeProps<E extends LabelElement> {
  el: E;
  isSelected: boolean;
  /** pixels per millimetre */
  scale: number;
  onSelect: () => void;
  /** members to store on the element */
  onChange: (patch: Partial<E>) => void;
  /** called when the node's symbol image has been replaced, so handles can follow it */
  onImageChange?: () => void;
}
