import {
  ArrowDownToLine,
  ArrowUpToLine,
  Bookmark,
  Copy,
  Download,
  Grid3x3,
  Magnet,
  Maximize2,
  MoveVertical,
  Printer,
  Redo2,
  RotateCw,
  TextAlignCenter,
  TextAlignEnd,
  TextAlignStart,
  Trash,
  Undo2,
  Upload,
  ZoomIn,
  ZoomOut,
  type LucideIcon,
} from 'lucide-react';
import type { ReactNode } from 'react';
import { useDesignerStore, type AlignMode } from '../stores/designerStore';
import { Button } from '../widgets/Button';
import styles from './DesignerToolbar.module.css';

export interface DesignerToolbarProps {
  onSave: () => void;
  onExport: () => void;
  onImport: () => void;
  onPrintPreview: () => void;
}

const ZOOM_STEP = 0.2;

/**
 * The zoom one step away, kept to whole percents so repeated steps do not drift
 * past the limits (0.8 − 0.2 is not 0.6 in binary).
 */
function steppedZoom(zoom: number, direction: 1 | -1): number {
  return Math.round((zoom + direction * ZOOM_STEP) * 100) / 100;
}

const ALIGN_BUTTONS: readonly { mode: AlignMode; tooltip: string; Icon: LucideIcon }[] = [
  { mode: 'left', tooltip: 'Align Left', Icon: TextAlignStart },
  { mode: 'center-h', tooltip: 'Center Horizontally', Icon: TextAlignCenter },
  { mode: 'right', tooltip: 'Align Right', Icon: TextAlignEnd },
  { mode: 'top', tooltip: 'Align Top', Icon: ArrowUpToLine },
  { mode: 'center-v', tooltip: 'Center Vertically', Icon: MoveVertical },
  { mode: 'bottom', tooltip: 'Align Bottom', Icon: ArrowDownToLine },
];

interface ToolProps {
  tooltip: string;
  Icon: LucideIcon;
  onClick: () => void;
  disabled?: boolean;
  /** a toggle that is on */
  active?: boolean;
  children?: ReactNode;
}

function Tool({ tooltip, Icon, onClick, disabled, active, children }: ToolProps) {
  return (
    <button
      type="button"
      className={styles.tool}
      title={tooltip}
      aria-label={children ? undefined : tooltip}
      aria-pressed={active}
      disabled={disabled}
      onClick={onClick}
    >
      <Icon size={14} aria-hidden />
      {children}
    </button>
  );
}

const Divider = () => <span className={styles.divider} aria-hidden />;

export function DesignerToolbar({ onSave, onExport, onImport, onPrintPreview }: DesignerToolbarProps) {
  const canUndo = useDesignerStore((s) => s.canUndo);
  const canRedo = useDesignerStore((s) => s.canRedo);
  const selectedId = useDesignerStore((s) => s.selectedElementId);
  const orientation = useDesignerStore((s) => s.orientation);
  const zoom = useDesignerStore((s) => s.zoom);
  const showGrid = useDesignerStore((s) => s.showGrid);
  const snapToGrid = useDesignerStore((s) => s.snapToGrid);
  const designer = useDesignerStore.getState();
  const noSelection = selectedId === null;

  return (
    <div className={styles.toolbar} role="toolbar" aria-label="Designer tools">
      <div className={styles.group}>
        <Tool tooltip="Undo (Ctrl+Z)" Icon={Undo2} disabled={!canUndo} onClick={designer.undo} />
        <Tool tooltip="Redo (Ctrl+Y)" Icon={Redo2} disabled={!canRedo} onClick={designer.redo} />
      </div>
      <Divider />
      <div className={styles.group}>
        {ALIGN_BUTTONS.map(({ mode, tooltip, Icon }) => (
          <Tool
            key={mode}
            tooltip={tooltip}
            Icon={Icon}
            disabled={noSelection}
            onClick={() => designer.alignElement(mode)}
          />
        ))}
      </div>
      <Divider />
      <div className={styles.group}>
        <Tool tooltip="Toggle Portrait / Landscape orientation" Icon={RotateCw} onClick={designer.toggleOrientation}>
          {orientation}
        </Tool>
        <Tool tooltip="Toggle Millimeter Drafting Grid" Icon={Grid3x3} active={showGrid} onClick={designer.toggleGrid}>
          Grid
        </Tool>
        <Tool tooltip="Toggle Snap to Grid (2mm)" Icon={Magnet} active={snapToGrid} onClick={designer.toggleSnap}>
          Snap
        </Tool>
      </div>
      <Divider />
      <div className={styles.group}>
        <Tool
          tooltip="Duplicate (Ctrl+D)"
          Icon={Copy}
          disabled={noSelection}
          onClick={() => selectedId !== null && designer.duplicateElement(selectedId)}
        >
          Duplicate
        </Tool>
        <Tool
          tooltip="Delete (Delete)"
          Icon={Trash}
          disabled={noSelection}
          onClick={() => selectedId !== null && designer.removeElement(selectedId)}
        />
      </div>
      <div className={`${styles.group} ${styles.end}`}>
        <div className={styles.group}>
          <Tool
            tooltip="Zoom Out"
            Icon={ZoomOut}
            disabled={zoom <= 0.6}
            onClick={() => designer.setZoom(steppedZoom(zoom, -1))}
          />
          <span className={styles.zoom}>{Math.round(zoom * 100)}%</span>
          <Tool
            tooltip="Zoom In"
            Icon={ZoomIn}
            disabled={zoom >= 2.4}
            onClick={() => designer.setZoom(steppedZoom(zoom, 1))}
          />
          <Tool tooltip="Reset to 100%" Icon={Maximize2} onClick={() => designer.setZoom(1)} />
        </div>
        <div className={styles.group}>
          <Button variant="secondary" size="sm" title="Save this label design to your library" onClick={onSave}>
            <Bookmark size={13} aria-hidden />
            Save
          </Button>
          <Tool tooltip="Export label as JSON file" Icon={Download} onClick={onExport} />
          <Tool tooltip="Import label from JSON file" Icon={Upload} onClick={onImport} />
          <Button size="sm" onClick={onPrintPreview}>
            <Printer size={13} aria-hidden />
            Print Preview
          </Button>
        </div>
      </div>
    </div>
  );
}
