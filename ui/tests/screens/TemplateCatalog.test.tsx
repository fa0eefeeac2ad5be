import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { LABEL_TEMPLATES } from '../../model/labelTemplates';
import { TemplateCatalog } from '../../screens/TemplateCatalog';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function pictures(container: HTMLElement) {
  return [...container.querySelectorAll<SVGSVGElement>('[data-testid="catalog-grid"] svg[role="img"]')].map((svg) => ({
    size: [svg.getAttribute('viewBox'), svg.style.width, svg.style.height],
    shapes: svg.children.length,
  }));
}

describe('TemplateCatalog: pictures after the first paint', () => {
  it('leaves every label blank at its full size until a frame has passed, then draws each template', () => {
    vi.useFakeTimers();
    const { container } = render(<TemplateCatalog onOpenTemplate={() => {}} />);
    const blank = pictures(container);
    expect(blank).toHaveLength(LABEL_TEMPLATES.length);
    // Only the white label itself.
    expect(blank.every(({ shapes }) => shapes === 1)).toBe(true);

    act(() => vi.advanceTimersToNextFrame());
    // Still blank inside the frame: drawing waits for the task after its paint.
    expect(pictures(container).every(({ shapes }) => shapes === 1)).toBe(true);
    act(() => vi.runAllTimers());

    const drawn = pictures(container);
    expect(drawn.map(({ size }) => size)).toEqual(blank.map(({ size }) => size));
    expect(drawn.map(({ shapes }) => shapes)).toEqual(LABEL_TEMPLATES.map((template) => 1 + template.elements.length));
  });

  it.each([
    ['before its first frame', () => {}],
    ['between its frame and the drawing', () => vi.advanceTimersToNextFrame()],
  ])('leaves nothing waiting when it leaves the screen %s', (_, wait) => {
    vi.useFakeTimers();
    const { unmount } = render(<TemplateCatalog onOpenTemplate={() => {}} />);
    act(wait);
    expect(vi.getTimerCount()).toBeGreaterThan(0);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
