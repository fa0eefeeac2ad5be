import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';

/** The three ways a user dismisses a dialog frame, over a page that shows "Page behind". */
export const DISMISSALS: [string, () => Promise<unknown>][] = [
  ['Escape', async () => userEvent.keyboard('{Escape}')],
  [
    'a press outside the frame',
    async () => userEvent.click(screen.getByText('Page behind'), { pointerEventsCheck: 0 }),
  ],
  ['the close button', async () => userEvent.click(screen.getByRole('button', { name: 'Close' }))],
];
