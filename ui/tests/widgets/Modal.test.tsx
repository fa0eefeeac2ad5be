import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Button } from '../../widgets/Button';
import { closeOnDismiss, Modal, type ModalProps } from '../../widgets/Modal';
import { DISMISSALS } from '../support/dismissals';

afterEach(cleanup);

function renderModal(props: Partial<ModalProps> = {}) {
  const onOpenChange = vi.fn();
  render(
    <>
      <p>Page behind</p>
      <Modal open onOpenChange={onOpenChange} title="Connect Printer" {...props}>
        <p>Body text</p>
      </Modal>
    </>,
  );
  return { onOpenChange, dialog: screen.getByRole('dialog') };
}

describe('Modal', () => {
  it('shows only the header with title and close button, and the body, without description and footer', () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const warnings = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { dialog } = renderModal();
    expect(dialog.getAttribute('aria-describedby')).toBeNull();
    expect(screen.getByRole('heading', { name: 'Connect Printer' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Close' }).querySelector('svg')?.getAttribute('width')).toBe('18');
    expect(screen.getByText('Body text')).toBeTruthy();
    // header and body only
    expect(dialog.children).toHaveLength(2);
    expect(errors).not.toHaveBeenCalled();
    expect(warnings).not.toHaveBeenCalled();
  });

  it('names its description and shows the footer after the body', () => {
    const { dialog } = renderModal({ description: 'Pick a device', footer: <Button>Done</Button> });
    const description = screen.getByText('Pick a device');
    expect(dialog.getAttribute('aria-describedby')).toBe(description.id);
    expect(dialog.children).toHaveLength(3);
    expect(dialog.lastElementChild?.textContent).toBe('Done');
  });

  it.each(DISMISSALS)('asks to close on %s and stays open until the caller closes it', async (_case, dismiss) => {
    const { onOpenChange } = renderModal();
    await dismiss();
    expect(onOpenChange.mock.calls).toEqual([[false]]);
    expect(screen.getByRole('dialog')).toBeTruthy();
  });

  it('closes when the caller follows the request, and opens again from its trigger', async () => {
    function Caller() {
      const [open, setOpen] = useState(false);
      return (
        <Modal
          open={open}
          onOpenChange={setOpen}
          title="Print"
          trigger={<Button variant="secondary">Open print</Button>}
        >
          <p>Body text</p>
        </Modal>
      );
    }
    render(<Caller />);
    expect(screen.queryByRole('dialog')).toBeNull();
    const trigger = screen.getByRole('button', { name: 'Open print' });
    // the element itself is the trigger: no wrapper between it and the page
    expect(trigger.parentElement).toBe(document.body.firstElementChild);
    await userEvent.click(trigger);
    expect(screen.getByRole('dialog')).toBeTruthy();
    await userEvent.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(trigger);
  });

  it.each([
    ['no limit', undefined, ''],
    ['a number of pixels', 460, '460px'],
    ['a CSS length', '680px', '680px'],
  ])('limits its width with %s', (_case, maxWidth, limit) => {
    const { dialog } = renderModal({ maxWidth });
    expect(dialog.style.getPropertyValue('--modal-max-width')).toBe(limit);
  });
});

describe('closeOnDismiss', () => {
  it('closes a page-opened dialog once on Escape and never on the open request of its trigger', async () => {
    const onClose = vi.fn();
    function Caller() {
      const [open, setOpen] = useState(false);
      return (
        <>
          <Button onClick={() => setOpen(true)}>Open from page</Button>
          <Modal
            open={open}
            onOpenChange={closeOnDismiss(() => {
              onClose();
              setOpen(false);
            })}
            title="Print"
            trigger={<Button variant="secondary">Open print</Button>}
          >
            <p>Body text</p>
          </Modal>
        </>
      );
    }
    render(<Caller />);
    // the trigger asks to open: that request is no dismissal, so nothing opens or closes
    await userEvent.click(screen.getByRole('button', { name: 'Open print' }));
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.queryByRole('dialog')).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Open from page' }));
    expect(screen.getByRole('dialog')).toBeTruthy();
    await userEvent.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
