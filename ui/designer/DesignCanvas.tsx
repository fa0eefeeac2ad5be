import type Konva from 'konva';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Group, Layer, Rect, Shape, Stage, Transformer } from 'react-konva';
import type { LabelElement } from '../model/labelTypes';
import { useDesignerStore } from '../stores/designerStore';
import { BarcodeNode } from './BarcodeNode';
import { GRID_DOT, HANDLE_FILL, LABEL_PAPER, MARGIN_GUIDE, SELECTION } from './canvasColours';
import { dimensionBadge, gridDotCentresMm, pixelsPerMm, rulerMarksMm } from './canvasGeometry';
import styles from './DesignCanvas.module.css';
import { BoxNode, LineNode, TEXT_FONT_FAMILY, TextNode } from './PlainNodes';
import { QrCodeNode } from './QrCodeNode';
import { useElementGroupKey } from './useElementGroupKey';

const BACKGROUND = 'label-background';
const MIN_HANDLE_BOX_PX = 10;
const GRID_DOT_PX = 1.5;
const ALL_ANCHORS = [
  'top-left',
  'top-center',
  'top-right',
  'middle-right',
  'middle-left',
  'bottom-left',
  'bottom-center',
  'bottom-right',
];
// A line has only a length: its vertical handles would change nothing stored.
const LINE_ANCHORS = ['middle-left', 'middle-right'];

type Box = { width: number; height: number };

/**
 * Refuses a box below 10 px on either side. A side that is already thinner
 * (a line's height is its stroke) may stay as it is, or the box could never
 * be resized at all.
 */
function keepHandleBox<B extends Box>(oldBox: B, newBox: B): B {
  const tooNarrow = Math.abs(newBox.width) < Math.min(MIN_HANDLE_BOX_PX, Math.abs(oldBox.width));
  const tooLow = Math.abs(newBox.height) < Math.min(MIN_HANDLE_BOX_PX, Math.abs(oldBox.height));
  return tooNarrow || tooLow ? oldBox : newBox;
}

function RulerNumbers({ marks, scale, vertical }: { marks: number[]; scale: number; vertical: boolean }) {
  return marks.map((mm) => (
    <span
      key={mm}
      className={styles.rulerNumber}
      style={vertical ? { top: mm * scale + 2, left: 3 } : { left: mm * scale + 2, top: 2 }}
    >
      {mm}
    </span>
  ));
}

/** The true-to-scale drawing of the label being designed; it reads and drives the designer store. */
export function DesignCanvas() {
  const elements = useDesignerStore((state) => state.elements);
  const labelSize = useDesignerStore((state) => state.labelSize);
  const selectedElementId = useDesignerStore((state) => state.selectedElementId);
  const zoom = useDesignerStore((state) => state.zoom);
  const showGrid = useDesignerStore((state) => state.showGrid);
  const setSelectedElement = useDesignerStore((state) => state.setSelectedElement);
  const updateElement = useDesignerStore((state) => state.updateElement);
  const elementGroupKey = useElementGroupKey(elements);

  const stageRef = useRef<Konva.Stage>(null);
  const transformerRef = useRef<Konva.Transformer>(null);
  // Texts are measured again once the font is ready (a remount re-measures).
  const [fontsReady, setFontsReady] = useState(false);

  const scale = pixelsPerMm(zoom);
  const stageWidth = Math.round(labelSize.width * scale);
  const stageHeight = Math.round(labelSize.height * scale);
  // The layer redraws on every drag step; the dots change only with the size.
  const gridDots = useMemo(() => gridDotCentresMm(labelSize), [labelSize]);

  useEffect(() => {
    let mounted = true;
    document.fonts
      ?.load(`16px ${TEXT_FONT_FAMILY}`)
      .catch(() => undefined)
      .then(() => mounted && setFontsReady(true));
    return () => {
      mounted = false;
    };
  }, []);

  const syncTransformer = useCallback(() => {
    const stage = stageRef.current;
    const transformer = transformerRef.current;
    if (!stage || !transformer) return;
    const node =
      selectedElementId === null
        ? undefined
        : stage.findOne((candidate: Konva.Node) => candidate.id() === selectedElementId);
    const selected = elements.find((element) => element.id === selectedElementId);
    if (node && selected) {
      const isLine = selected.type === 'line';
      transformer.enabledAnchors(isLine ? LINE_ANCHORS : ALL_ANCHORS);
      // The handles sit on the element's own edges, so the stored size is what was
      // dragged; a line keeps its stroke in the box, which would be flat otherwise.
      transformer.ignoreStroke(!isLine);
      transformer.nodes([node]);
    } else {
      // Set apart from the anchors: changing them shows them even with no node.
      transformer.nodes([]);
    }
    transformer.getLayer()?.batchDraw();
  }, [selectedElementId, elements]);

  useEffect(syncTransformer, [syncTransformer, zoom, fontsReady]);

  const clearOnBackground = (event: Konva.KonvaEventObject<MouseEvent | TouchEvent>) => {
    if (event.target === event.target.getStage() || event.target.hasName(BACKGROUND)) setSelectedElement(null);
  };

  const renderElement = (el: LabelElement) => {
    const isSelected = el.id === selectedElementId;
    // Only the selected node's handles follow its image; asking every node's
    // new image to look the selection up would cost the square of the count.
    const onImageChange = isSelected ? syncTransformer : undefined;
    const props = {
      isSelected,
      scale,
      onSelect: () => setSelectedElement(el.id),
      onChange: (patch: Partial<LabelElement>) => updateElement(el.id, patch),
    };
    switch (el.type) {
      case 'text':
        return <TextNode key={`${el.id}:${fontsReady}`} el={el} {...props} />;
      case 'line':
        return <LineNode key={el.id} el={el} {...props} />;
      case 'box':
        return <BoxNode key={el.id} el={el} {...props} />;
      case 'barcode':
        return <BarcodeNode key={el.id} el={el} {...props} onImageChange={onImageChange} />;
      case 'qrcode':
        return <QrCodeNode key={el.id} el={el} {...props} onImageChange={onImageChange} />;
      default:
        return null;
    }
  };

  return (
    <div className={styles.workspace}>
      <div className={styles.topRuler} style={{ width: stageWidth }}>
        <RulerNumbers marks={rulerMarksMm(labelSize.width)} scale={scale} vertical={false} />
      </div>
      <div className={styles.row}>
        <div className={styles.leftRuler} style={{ height: stageHeight }}>
          <RulerNumbers marks={rulerMarksMm(labelSize.height)} scale={scale} vertical />
        </div>
        <div className={styles.frame} style={{ width: stageWidth, height: stageHeight }}>
          <Stage
            ref={stageRef}
            width={stageWidth}
            height={stageHeight}
            onMouseDown={clearOnBackground}
            onTouchStart={clearOnBackground}
          >
            <Layer imageSmoothingEnabled={false}>
              <Rect name={BACKGROUND} width={stageWidth} height={stageHeight} fill={LABEL_PAPER} />
              {showGrid && (
                <Shape
                  name="grid-dots"
                  listening={false}
                  sceneFunc={(context) => {
                    context.fillStyle = GRID_DOT;
                    for (const dot of gridDots) {
                      context.fillRect(
                        dot.x * scale - GRID_DOT_PX / 2,
                        dot.y * scale - GRID_DOT_PX / 2,
                        GRID_DOT_PX,
                        GRID_DOT_PX,
                      );
                    }
                  }}
                />
              )}
              <Rect
                name="margin-guide"
                listening={false}
                x={1.5 * scale}
                y={1.5 * scale}
                width={Math.max(10, (labelSize.width - 3) * scale)}
                height={Math.max(10, (labelSize.height - 3) * scale)}
                stroke={MARGIN_GUIDE}
                strokeWidth={1}
                dash={[3, 3]}
              />
              <Group key={elementGroupKey}>{elements.map(renderElement)}</Group>
              <Transformer
                ref={transformerRef}
                rotateEnabled={false}
                borderStroke={SELECTION}
                anchorStroke={SELECTION}
                anchorFill={HANDLE_FILL}
                anchorSize={7}
                boundBoxFunc={keepHandleBox}
              />
            </Layer>
          </Stage>
        </div>
      </div>
      <div className={styles.badge}>{dimensionBadge(labelSize, zoom)}</div>
    </div>
  );
}
