// The designer's keys. "Ctrl" is the control key or the command key; keys
// typed into a form field or editable text keep their usual meaning there, and
// keys pressed in an open dialog never change the label hidden behind it.
import type { DesignerStore } from '../stores/designerStore';
import { roundToTenth } from '../model/rounding';

const ARROW_STEPS: Record<string, { dx: number; dy: number }> = {
  ArrowLeft: { dx: -1, dy: 0 },
  ArrowRight: { dx: 1, dy: 0 },
  ArrowUp: { dx: 0, dy: -1 },
  ArrowDown: { dx: 0, dy: 1 },
};

/** Millimetres an arrow press moves the selection, without and with Shift. */
export const NUDGE_MM = 0.5;
export const SHIFT_NUDGE_MM = 2;

function isTypingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return (
    target instanceof HTMLInputElement ||
    target instanceof HTMLTextAreaElement ||
    target instanceof HTMLSelectElement ||
    // Inside an editable region every descendant edits too.
    target.closest('[contenteditable]:not([contenteditable="false"])') !== null
  );
}

function isInDialog(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest('[role="dialog"], [role="alertdialog"]') !== null;
}

type ShortcutEvent = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'target'>;

/** Runs the shortcut the key names, if any; true when one acted. */
export function runDesignerShortcut(event: ShortcutEvent, designer: DesignerStore): boolean {
  if (isTypingTarget(event.target) || isInDialog(event.target)) return false;
  const ctrl = event.ctrlKey || event.metaKey;
  const letter = event.key.toLowerCase();
  const selected = designer.elements.find((element) => element.id === designer.selectedElementId);

  if (ctrl && letter === 'z' && !event.shiftKey) {
    designer.undo();
    return true;
  }
  if (ctrl && (letter === 'y' || (letter === 'z' && event.shiftKey))) {
    designer.redo();
    return true;
  }
  if (ctrl && letter === 'd') {
    if (!selected) return false;
    designer.duplicateElement(selected.id);
    return true;
  }
  if (event.key === 'Delete' || event.key === 'Backspace') {
    if (!selected) return false;
    designer.removeElement(selected.id);
    return true;
  }
  const arrow = ARROW_STEPS[event.key];
  if (arrow && selected) {
    const step = event.shiftKey ? SHIFT_NUDGE_MM : NUDGE_MM;
    designer.updateElement(selected.id, {
      x: Math.max(0, roundToTenth(selected.x + arrow.dx * step)),
      y: Math.max(0, roundToTenth(selected.y + arrow.dy * step)),
    });
    return true;
  }
  return false;
}
