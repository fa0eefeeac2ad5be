import type Konva from 'konva';
import type { BarcodeElement } from '../model/labelTypes';
import { barcodeBcid } from './barcodeTypes';
import type { ElementNodeProps } from './elementNodeProps';
import { stretchedMm } from './nodeWriteBack';
import { SymbolShape } from './SymbolShape';
import { renderBarcodeImage } from './symbolImages';
import { useSymbolImage } from './useSymbolImage';

/** A barcode drawn as its real symbol, stretched to the element's box. */
export function BarcodeNode({ onImageChange, ...props }: ElementNodeProps<BarcodeElement>) {
  const { el, scale } = props;
  const w = el.width * scale;
  const h = el.height * scale;
  const image = useSymbolImage(
    () => renderBarcodeImage(el.content || 'PREVIEW', barcodeBcid(el.barcodeType), w, h, el.showText),
    [el.content, el.barcodeType, el.showText, w, h],
    onImageChange,
  );
  const resizedSize = (node: Konva.Node) => ({
    width: stretchedMm(node.width(), node.scaleX(), scale, 10),
    height: stretchedMm(node.height(), node.scaleY(), scale, 5),
  });
  return <SymbolShape {...props} image={image} widthPx={w} heightPx={h} resizedSize={resizedSize} />;
}
