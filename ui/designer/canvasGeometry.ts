// Where the canvas puts its rulers, grid and guide, in millimetres.
import type { LabelSize } from '../model/labelTypes';

/** Canvas pixels per millimetre at a zoom. */
export function pixelsPerMm(zoom: number): number {
  return 4 * zoom;
}

/** Ruler numbers: every 10 mm from 0 up to and including the length. */
export function rulerMarksMm(lengthMm: number): number[] {
  const marks: number[] = [];
  for (let mm = 0; mm <= lengthMm; mm += 10) marks.push(mm);
  return marks;
}

/** Grid dots every 5 mm, strictly inside the label. */
export function gridDotCentresMm(size: LabelSize): { x: number; y: number }[] {
  const dots: { x: number; y: number }[] = [];
  for (let x = 5; x < size.width; x += 5) {
    for (let y = 5; y < size.height; y += 5) dots.push({ x, y });
  }
  return dots;
}

/** The badge under the workspace. */
export function dimensionBadge(size: LabelSize, zoom: number): string {
  return `${size.width} × ${size.height} mm (203 DPI) • ${Math.round(zoom * 100)}% view`;
}
