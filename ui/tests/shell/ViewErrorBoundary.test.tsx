import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ViewErrorBoundary } from '../../shell/ViewErrorBoundary';

const reloadPage = vi.hoisted(() => vi.fn());
vi.mock('../../shell/reloadPage', () => ({ reloadPage }));

// A child that throws `thrown` while `failing.now` is set.
const failing = { now: true, thrown: undefined as unknown };
function Fragile() {
  if (failing.now) throw failing.thrown;
  return <p>screen content</p>;
}

const DEFAULT_TITLE = 'Something went wrong in this view';
const message = () => document.querySelector('pre');
let consoleError: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  failing.now = true;
  failing.thrown = new Error('labels is undefined');
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(cleanup);

describe('ViewErrorBoundary', () => {
  it('renders its children unchanged while nothing fails', () => {
    failing.now = false;
    render(
      <ViewErrorBoundary>
        <Fragile />
      </ViewErrorBoundary>,
    );
    expect(screen.getByText('screen content')).toBeTruthy();
    expect(screen.queryByText(DEFAULT_TITLE)).toBeNull();
  });

  it.each([
    ['an Error', new Error('labels is undefined'), undefined, DEFAULT_TITLE, 'labels is undefined'],
    ['an Error, with a title', new Error('boom'), 'Designer crashed', 'Designer crashed', 'boom'],
    ['a plain text (no message)', 'just text', undefined, DEFAULT_TITLE, ''],
    ['an object with a message', { message: 'from a record' }, undefined, DEFAULT_TITLE, 'from a record'],
  ])('shows the fallback for %s', (_, thrown, fallbackTitle, heading, shown) => {
    failing.thrown = thrown;
    render(
      <ViewErrorBoundary fallbackTitle={fallbackTitle}>
        <Fragile />
      </ViewErrorBoundary>,
    );
    expect(screen.getByRole('heading').textContent).toBe(heading);
    expect(
      screen.getByText(
        'An unexpected error occurred while rendering. Your hardware connections and saved templates are safe.',
      ),
    ).toBeTruthy();
    expect(message()?.textContent).toBe(shown);
    expect(screen.queryByText('screen content')).toBeNull();
  });

  it('a thrown null holds no error, so no message block shows', () => {
    failing.thrown = null;
    render(
      <ViewErrorBoundary>
        <Fragile />
      </ViewErrorBoundary>,
    );
    expect(screen.getByRole('heading').textContent).toBe(DEFAULT_TITLE);
    expect(message()).toBeNull();
  });

  it('writes the error and the component stack to the console', () => {
    render(
      <ViewErrorBoundary>
        <Fragile />
      </ViewErrorBoundary>,
    );
    const ours = consoleError.mock.calls.find(
      (call: unknown[]) => call[0] === 'Zumeli Desktop Uncaught Component Error:',
    );
    expect(ours?.[1]).toBe(failing.thrown);
    expect(String(ours?.[2])).toContain('Fragile');
  });

  it('"Try Again" renders the children again, and a second failure shows the fallback at once', async () => {
    render(
      <ViewErrorBoundary>
        <Fragile />
      </ViewErrorBoundary>,
    );
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Try Again' }));
    expect(screen.getByRole('heading').textContent).toBe(DEFAULT_TITLE);

    failing.now = false;
    await user.click(screen.getByRole('button', { name: 'Try Again' }));
    expect(screen.getByText('screen content')).toBeTruthy();
    expect(reloadPage).not.toHaveBeenCalled();
  });

  it('"Reload Studio" clears the error and reloads the page', async () => {
    render(
      <ViewErrorBoundary>
        <Fragile />
      </ViewErrorBoundary>,
    );
    failing.now = false;
    await userEvent.setup().click(screen.getByRole('button', { name: 'Reload Studio' }));
    expect(reloadPage).toHaveBeenCalledTimes(1);
    expect(screen.getByText('screen content')).toBeTruthy();
  });
});
