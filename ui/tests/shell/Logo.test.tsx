import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { Logo, type LogoSize } from '../../shell/Logo';

afterEach(cleanup);

const picture = () => screen.getByAltText('ZUMELI') as HTMLImageElement;

describe('Logo', () => {
  it.each([
    ['xs', false, 71, 16],
    ['sm', false, 97, 22],
    ['md', false, 115, 26],
    ['lg', false, 142, 32],
    ['xl', false, 195, 44],
    ['xs', true, 16, 16],
    ['md', true, 26, 26],
    ['xl', true, 44, 44],
  ])('size %s, mark only %s: %i × %i', (size, iconOnly, width, height) => {
    render(<Logo size={size as LogoSize} iconOnly={iconOnly} />);
    expect(picture().getAttribute('src')).toBe(iconOnly ? '/zumeli-mark.png' : '/zumeli-logo.png');
    expect(picture().getAttribute('width')).toBe(String(width));
    expect(picture().getAttribute('height')).toBe(String(height));
    expect(picture().style.height).toBe(`${height}px`);
    expect(picture().style.width).toBe('auto');
  });

  it.each([undefined, 'huge', 'constructor'])('draws size %s as "sm"', (size) => {
    render(<Logo size={size as LogoSize} />);
    expect(picture().getAttribute('width')).toBe('97');
    expect(picture().getAttribute('height')).toBe('22');
  });

  it("is not draggable and takes the caller's class and style over its own", () => {
    render(<Logo className="brand" style={{ opacity: 0.5, display: 'flex' }} />);
    expect(picture().getAttribute('draggable')).toBe('false');
    const box = picture().parentElement!;
    expect(box.classList.contains('brand')).toBe(true);
    expect(box.style.opacity).toBe('0.5');
    expect(box.style.display).toBe('flex');
  });
});
