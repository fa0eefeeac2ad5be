import { create, type StoreApi } from 'zustand';
import { DEFAULT_LABEL_SIZE } from '../model/labelSizePresets';
import type { ElementWithoutId, LabelElement, LabelSize } from '../model/labelTypes';
import { roundToTenth, snapToStep } from '../model/rounding';

export { DEFAULT_LABEL_SIZE };

/** The most snapshots the undo history keeps, the current one included. */
export const MAX_HISTORY = 30;

export const ZOOM_MIN = 0.5;
export const ZOOM_MAX = 2.5;

/** How far a duplicate lands right of and below its source, in millimetres. */
const DUPLICATE_OFFSET = 3;
/** The gap `alignElement` keeps to the label's edges, in millimetres. */
const ALIGN_MARGIN = 2;

export type Orientation = 'landscape' | 'portrait';

export type AlignMode = 'left' | 'center-h' | 'right' | 'top' | 'center-v' | 'bottom';

type DistributivePartial<T> = T extends unknown ? Partial<T> : never;

/** An element as `addElement` takes it: any `id` it carries is replaced. */
export type NewLabelElement = ElementWithoutId & { id?: string };

/** Members to overlay on an element. */
export type LabelElementPatch = DistributivePartial<LabelElement>;

/** Anything with a size and elements, such as a catalog template. */
export interface LoadableLabel {
  size: LabelSize;
  elements: LabelElement[];
}

export interface DesignerStore {
  elements: LabelElement[];
  selectedElementId: string | null;
  labelSize: LabelSize;
  copies: number;
  orientation: Orientation;
  zoom: number;
  showGrid: boolean;
  snapToGrid: boolean;
  /** millimetres */
  gridSize: number;
  /** element lists, oldest first */
  history: LabelElement[][];
  historyIndex: number;
  canUndo: boolean;
  canRedo: boolean;

  addElement: (element: NewLabelElement) => void;
  /** `addElement` of each in order, one snapshot each, published as one state. */
  addElements: (elements: readonly NewLabelElement[]) => void;
  updateElement: (id: string, patch: LabelElementPatch) => void;
  removeElement: (id: string) => void;
  duplicateElement: (id: string) => void;
  setSelectedElement: (id: string | null) => void;
  setLabelSize: (size: LabelSize) => void;
  setCopies: (copies: number) => void;
  setZoom: (zoom: number) => void;
  toggleOrientation: () => void;
  toggleGrid: () => void;
  toggleSnap: () => void;
  alignElement: (mode: AlignMode) => void;
  bringToFront: (id: string) => void;
  sendToBack: (id: string) => void;
  undo: () => void;
  redo: () => void;
  loadTemplate: (label: LoadableLabel) => void;
  clearAll: () => void;
}

/** An independent copy: later edits never reach a stored snapshot. */
function deepCopy<T>(value: T): T {
  return JSON.parse(JSON.stringify(value)) as T;
}

function orientationOf(size: LabelSize): Orientation {
  return size.width >= size.height ? 'landscape' : 'portrait';
}

type HistoryMembers = Pick<DesignerStore, 'history' | 'historyIndex' | 'canUndo' | 'canRedo'>;

/**
 * The history after pushing each of `snapshots` in order, as that many single
 * pushes would leave it: the redo branch goes and only the newest
 * `MAX_HISTORY` snapshots stay.
 */
function pushHistory(
  snapshots: readonly LabelElement[][],
  history: LabelElement[][],
  historyIndex: number,
): HistoryMembers {
  const kept = [...history.slice(0, historyIndex + 1), ...snapshots.map(deepCopy)];
  const trimmed = kept.length > MAX_HISTORY ? kept.slice(kept.length - MAX_HISTORY) : kept;
  return { history: trimmed, historyIndex: trimmed.length - 1, canUndo: trimmed.length > 1, canRedo: false };
}

/** The box alignment works with; member presence decides, not the value. */
function alignmentBox(element: LabelElement): { w: number; h: number } {
  const members = element as Partial<Record<'width' | 'height' | 'size', number>>;
  const w = 'width' in element ? members.width! : 'size' in element ? members.size! : 20;
  const h = 'height' in element ? members.height! : 'size' in element ? members.size! : 10;
  return { w, h };
}

function alignedPosition(mode: AlignMode, element: LabelElement, label: LabelSize): { x: number; y: number } {
  const { w, h } = alignmentBox(element);
  let { x, y } = element;
  switch (mode) {
    case 'left':
      x = ALIGN_MARGIN;
      break;
    case 'center-h':
      x = Math.max(0, (label.width - w) / 2);
      break;
    case 'right':
      x = Math.max(0, label.width - w - ALIGN_MARGIN);
      break;
    case 'top':
      y = ALIGN_MARGIN;
      break;
    case 'center-v':
      y = Math.max(0, (label.height - h) / 2);
      break;
    case 'bottom':
      y = Math.max(0, label.height - h - ALIGN_MARGIN);
      break;
  }
  return { x: roundToTenth(x), y: roundToTenth(y) };
}

/** A fresh designer store with the initial values; the page uses `useDesignerStore`. */
export function createDesignerStore() {
  return create<DesignerStore>()((set, get) => {
    /** Publishes a new element list together with its snapshot. */
    const commit = (elements: LabelElement[], extra: Partial<DesignerStore> = {}) => {
      const { history, historyIndex } = get();
      set({ ...extra, elements, ...pushHistory([elements], history, historyIndex) });
    };
    const snap = (v: number) => (get().snapToGrid ? snapToStep(v, get().gridSize) : v);
    const placed = (element: NewLabelElement) =>
      ({ ...element, x: snap(element.x), y: snap(element.y), id: crypto.randomUUID() }) as LabelElement;
    const moveTo = (id: string, toFront: boolean) => {
      const { elements } = get();
      const element = elements.find((candidate) => candidate.id === id);
      if (!element) return;
      const others = elements.filter((candidate) => candidate !== element);
      commit(toFront ? [...others, element] : [element, ...others]);
    };

    return {
      elements: [],
      selectedElementId: null,
      labelSize: DEFAULT_LABEL_SIZE,
      copies: 1,
      orientation: orientationOf(DEFAULT_LABEL_SIZE),
      zoom: 1,
      showGrid: true,
      snapToGrid: true,
      gridSize: 2,
      history: [[]],
      historyIndex: 0,
      canUndo: false,
      canRedo: false,

      addElement: (element) => {
        const added = placed(element);
        commit([...get().elements, added], { selectedElementId: added.id });
      },
      addElements: (newElements) => {
        if (newElements.length === 0) return;
        const { elements: before, history, historyIndex } = get();
        const elements = [...before, ...newElements.map(placed)];
        // Only the snapshots the history keeps are built: copying every step
        // would cost the square of the element count.
        const firstKept = Math.max(1, newElements.length - MAX_HISTORY + 1);
        const snapshots: LabelElement[][] = [];
        for (let added = firstKept; added <= newElements.length; added += 1)
          snapshots.push(elements.slice(0, before.length + added));
        set({ elements, selectedElementId: elements.at(-1)!.id, ...pushHistory(snapshots, history, historyIndex) });
      },
      updateElement: (id, patch) => {
        const snapped: LabelElementPatch = { ...patch };
        if (typeof snapped.x === 'number') snapped.x = snap(snapped.x);
        if (typeof snapped.y === 'number') snapped.y = snap(snapped.y);
        commit(
          get().elements.map((element) => (element.id === id ? ({ ...element, ...snapped } as LabelElement) : element)),
        );
      },
      removeElement: (id) => {
        const { elements, selectedElementId } = get();
        commit(
          elements.filter((element) => element.id !== id),
          selectedElementId === id ? { selectedElementId: null } : {},
        );
      },
      duplicateElement: (id) => {
        const source = get().elements.find((element) => element.id === id);
        if (!source) return;
        const copy: LabelElement = {
          ...deepCopy(source),
          id: crypto.randomUUID(),
          x: source.x + DUPLICATE_OFFSET,
          y: source.y + DUPLICATE_OFFSET,
        };
        commit([...get().elements, copy], { selectedElementId: copy.id });
      },
      setSelectedElement: (id) => set({ selectedElementId: id }),
      setLabelSize: (size) => set({ labelSize: size, orientation: orientationOf(size) }),
      setCopies: (copies) => set({ copies }),
      setZoom: (zoom) => set({ zoom: Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom)) }),
      toggleOrientation: () => {
        const { width, height } = get().labelSize;
        const word = height >= width ? 'Landscape' : 'Portrait';
        const size: LabelSize = { name: `${height}×${width}mm (${word})`, width: height, height: width };
        set({ labelSize: size, orientation: orientationOf(size) });
      },
      toggleGrid: () => set({ showGrid: !get().showGrid }),
      toggleSnap: () => set({ snapToGrid: !get().snapToGrid }),
      alignElement: (mode) => {
        const { elements, selectedElementId, labelSize } = get();
        const selected = elements.find((element) => element.id === selectedElementId);
        if (!selected) return;
        const position = alignedPosition(mode, selected, labelSize);
        commit(elements.map((element) => (element === selected ? { ...element, ...position } : element)));
      },
      bringToFront: (id) => moveTo(id, true),
      sendToBack: (id) => moveTo(id, false),
      undo: () => {
        const { history, historyIndex } = get();
        if (historyIndex <= 0) return;
        const index = historyIndex - 1;
        set({ historyIndex: index, elements: deepCopy(history[index]), canUndo: index > 0, canRedo: true });
      },
      redo: () => {
        const { history, historyIndex } = get();
        if (historyIndex >= history.length - 1) return;
        const index = historyIndex + 1;
        set({
          historyIndex: index,
          elements: deepCopy(history[index]),
          canUndo: true,
          canRedo: index < history.length - 1,
        });
      },
      loadTemplate: (label) => {
        const elements = deepCopy(label.elements);
        set({
          labelSize: label.size,
          orientation: orientationOf(label.size),
          elements,
          selectedElementId: null,
          history: [deepCopy(elements)],
          historyIndex: 0,
          canUndo: false,
          canRedo: false,
        });
      },
      clearAll: () => commit([], { selectedElementId: null }),
    };
  });
}

/** The page's one designer store: it lives as long as the page and is never stored. */
export const useDesignerStore = createDesignerStore();

/**
 * Loads a label the user owns (a history entry, a saved or imported label, a
 * blank size): every element gets a new id, a snapped position while snapping
 * is on and a snapshot of its own; the last one ends up selected.
 */
export function openLabelInDesigner(
  size: LabelSize,
  elements: readonly LabelElement[],
  store: StoreApi<DesignerStore> = useDesignerStore,
): void {
  const designer = store.getState();
  designer.setLabelSize(size);
  designer.clearAll();
  designer.addElements(elements);
}
