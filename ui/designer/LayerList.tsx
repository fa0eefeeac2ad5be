import { Barcode, ChevronDown, ChevronUp, Minus, QrCode, Square, Trash, Type, type LucideIcon } from 'lucide-react';
import type { MouseEvent } from 'react';
import type { LabelElement } from '../model/labelTypes';
import { useDesignerStore } from '../stores/designerStore';
import styles from './LayerList.module.css';

const KIND_ICONS: Record<string, LucideIcon> = {
  text: Type,
  barcode: Barcode,
  qrcode: QrCode,
  line: Minus,
  box: Square,
};

/** The one-line caption of an element's row. */
export function layerCaption(element: LabelElement): string {
  switch (element.type) {
    case 'text':
      return element.content || 'Text';
    case 'barcode':
      return `${element.barcodeType}: ${element.content}`;
    case 'qrcode':
      return `QR: ${element.content}`;
    case 'line':
      return `Line ${element.width}mm`;
    default: {
      const box = element as { width?: unknown; height?: unknown };
      return `Box ${box.width}×${box.height}mm`;
    }
  }
}

/** The Layers tab: every element, the bottom-most first. */
export function LayerList() {
  const elements = useDesignerStore((s) => s.elements);
  const selectedElementId = useDesignerStore((s) => s.selectedElementId);
  const { setSelectedElement, bringToFront, sendToBack, removeElement } = useDesignerStore.getState();

  if (elements.length === 0) return <p className={styles.empty}>No elements on canvas.</p>;

  return (
    <ul className={styles.list}>
      {elements.map((element) => {
        const Icon = KIND_ICONS[element.type] ?? Square;
        const caption = layerCaption(element);
        const act = (action: (id: string) => void) => (event: MouseEvent) => {
          // The row's own buttons act without selecting it.
          event.stopPropagation();
          action(element.id);
        };
        return (
          <li
            key={element.id}
            className={styles.row}
            aria-selected={element.id === selectedElementId}
            onClick={() => setSelectedElement(element.id)}
          >
            <Icon className={styles.icon} size={14} aria-hidden />
            <button type="button" className={styles.caption} title={caption}>
              {caption}
            </button>
            <button
              type="button"
              className={styles.action}
              title="Bring Forward"
              aria-label="Bring Forward"
              onClick={act(bringToFront)}
            >
              <ChevronUp size={13} aria-hidden />
            </button>
            <button
              type="button"
              className={styles.action}
              title="Send Backward"
              aria-label="Send Backward"
              onClick={act(sendToBack)}
            >
              <ChevronDown size={13} aria-hidden />
            </button>
            <button
              type="button"
              className={styles.action}
              title="Delete"
              aria-label="Delete"
              onClick={act(removeElement)}
            >
              <Trash size={13} aria-hidden />
            </button>
          </li>
        );
      })}
    </ul>
  );
}
