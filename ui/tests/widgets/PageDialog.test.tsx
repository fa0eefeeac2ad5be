import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Button } from '../../widgets/Button';
import { PageDialog } from '../../widgets/PageDialog';
import { DISMISSALS } from '../support/dismissals';

afterEach(cleanup);

/** A page that opens the dialog from a button of its own and closes it when told. */
function renderPageDialog() {
  const onClose = vi.fn();
  function Page() {
    const [open, setOpen] = useState(true);
    return (
      <>
        <p>Page behind</p>
        <Button onClick={() => setOpen(true)}>Open again</Button>
        <PageDialog
          open={open}
          onClose={() => {
            onClose();
            setOpen(false);
          }}
          title="Print Label"
          description="Preview and print"
          maxWidth="780px"
          footer={<Button>Print Now</Button>}
        >
          <p>Body text</p>
        </PageDialog>
      </>
    );
  }
  render(<Page />);
  return onClose;
}

describe('PageDialog', () => {
  it('is the dialog frame with its title, description, width, body and footer', () => {
    renderPageDialog();
    const dialog = screen.getByRole('dialog', { name: 'Print Label' });
    expect(dialog.getAttribute('aria-describedby')).toBe(screen.getByText('Preview and print').id);
    expect(dialog.style.getPropertyValue('--modal-max-width')).toBe('780px');
    expect(screen.getByText('Body text')).toBeTruthy();
    expect(dialog.lastElementChild?.textContent).toBe('Print Now');
  });

  it.each(DISMISSALS)('calls onClose once on %s, and opens again when the page opens it', async (_case, dismiss) => {
    const onClose = renderPageDialog();
    await dismiss();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('dialog')).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Open again' }));
    expect(screen.getByRole('dialog', { name: 'Print Label' })).toBeTruthy();
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
