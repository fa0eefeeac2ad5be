import { describe, expect, it } from 'vitest';
import { normalizeRotation } from '../../model/rotation';

describe('normalizeRotation', () => {
  it.each([
    [0, 0],
    [90, 90],
    [359, 359],
    [360, 0],
    [450, 90],
    [-90, 270],
    [-360, 0],
    [-0, 0],
    [-720.4, 0],
    [89.5, 90],
    [359.6, 0],
    [-0.4, 0],
    [-450, 270],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
  ])('turns %d into %d', (degrees, expected) => {
    expect(Object.is(normalizeRotation(degrees), expected)).toBe(true);
  });
});
