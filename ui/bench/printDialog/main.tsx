// A page that opens the print dialog on a label of many elements, timed from
// the press to the next painted frame. Driven by ../printDialog.bench.ts.
import { useState } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import '../../widgets/global.css';
import { PrintDialog } from '../../designer/PrintDialog';
import type { LabelDocument, LabelElement } from '../../model/labelTypes';

declare global {
  interface Window {
    printDialogBench: { open: () => Promise<number>; close: () => Promise<void> };
  }
}

function manyElements(count: number): LabelElement[] {
  return Array.from({ length: count }, (_, i): LabelElement => {
    const base = {
      id: `e${i}`,
      x: 2 + (i % 10) * 9.5,
      y: 2 + Math.floor(i / 10) * 7.4,
      rotation: i % 7 === 0 ? 90 : 0,
    };
    switch (i % 5) {
      case 0:
        return {
          ...base,
          type: 'text',
          content: `Item ${i}\nline two`,
          fontSize: String((i % 5) + 1),
          bold: i % 2 === 0,
          width: 9,
          height: 4,
        };
      case 1:
        return {
          ...base,
          type: 'barcode',
          content: `ZP-${i}`,
          barcodeType: 'CODE128',
          width: 9,
          height: 6,
          showText: true,
        };
      case 2:
        return { ...base, type: 'qrcode', content: `Q${i}`, size: 6, errorCorrection: 'M' };
      case 3:
        return { ...base, type: 'line', width: 8, thickness: 2 };
      default:
        return { ...base, type: 'box', width: 8, height: 6, thickness: 2 };
    }
  });
}

const DOCUMENT: LabelDocument = {
  size: { name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 },
  elements: manyElements(200),
};

const nextPaint = () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

let setOpenFromOutside: (open: boolean) => void = () => {};

function Bench() {
  const [open, setOpen] = useState(false);
  setOpenFromOutside = setOpen;
  return <PrintDialog open={open} onClose={() => setOpen(false)} document={DOCUMENT} onOpenConnectModal={() => {}} />;
}

createRoot(document.getElementById('root')!).render(<Bench />);

window.printDialogBench = {
  open: async () => {
    const start = performance.now();
    flushSync(() => setOpenFromOutside(true));
    await nextPaint();
    if (document.querySelectorAll('[data-testid="preview-sheet"] [data-kind]').length !== DOCUMENT.elements.length) {
      throw new Error('the preview did not draw every element');
    }
    return performance.now() - start;
  },
  close: async () => {
    flushSync(() => setOpenFromOutside(false));
    await nextPaint();
  },
};
