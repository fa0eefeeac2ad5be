import type Konva from 'konva';
import type { QRCodeElement } from '../model/labelTypes';
import { PRODUCT_WEB_ADDRESS } from '../model/product';
import type { ElementNodeProps } from './elementNodeProps';
import { stretchedMm } from './nodeWriteBack';
import { SymbolShape } from './SymbolShape';
import { renderQrImage } from './symbolImages';
import { useSymbolImage } from './useSymbolImage';

/**
 * A QR code drawn as its real symbol. The screen always shows level M; the
 * printer gets the element's own level.
 */
export function QrCodeNode({ onImageChange, ...props }: ElementNodeProps<QRCodeElement>) {
  const { el, scale } = props;
  const side = el.size * scale;
  const content = el.content || PRODUCT_WEB_ADDRESS;
  const image = useSymbolImage(() => renderQrImage(content, side), [content, side], onImageChange);
  const resizedSize = (node: Konva.Node) => ({ size: stretchedMm(node.width(), node.scaleX(), scale, 5) });
  return <SymbolShape {...props} image={image} widthPx={side} heightPx={side} resizedSize={resizedSize} />;
}
