import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { NewLabelSection } from '../../screens/NewLabelSection';

afterEach(cleanup);

describe('NewLabelSection: the blank card', () => {
  it('is captioned with the size of the label it starts', async () => {
    const onStartBlank = vi.fn();
    render(<NewLabelSection onOpenTemplate={vi.fn()} onStartBlank={onStartBlank} />);
    const card = screen.getByTitle('Create a new label from scratch');
    expect(card.textContent).toBe('Blank Label58 × 40 mm');

    await userEvent.setup().click(card);
    expect(onStartBlank).toHaveBeenCalledTimes(1);
    const [opened] = onStartBlank.mock.calls[0];
    expect([opened.width, opened.height]).toEqual([58, 40]);
    expect(card.textContent).toContain(`${opened.width} × ${opened.height} mm`);
  });
});
