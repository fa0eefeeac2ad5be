import 'vitest-canvas-mock';
import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DesignerPage } from '../../designer/DesignerPage';
import { HistoryPage } from '../../screens/HistoryPage';
import { SettingsPage } from '../../screens/SettingsPage';
import { TemplateCatalog } from '../../screens/TemplateCatalog';
import { TemplatesPage } from '../../screens/TemplatesPage';
import { LAST_DEVICE_KEY } from '../shell/appUnderTest';
import { renderScreen } from '../screens/screenUnderTest';
import { installFakeHost, removeFakeHost, settle } from '../support/fakeHost';
import { freshPageStores, type PageStores } from '../support/freshStores';

// Every text field of the page, each given a lone surrogate as a paste gives
// it: the model (and what is stored) holds U+FFFD in its place, as the screen
// draws it, so no file, backup or host request is ever written from it.

const current = await vi.hoisted(async () =>
  (await import('../support/forwardingStore')).routedStores<PageStores>([
    'printer',
    'settings',
    'labels',
    'history',
    'designer',
  ]),
);

const PASTED = 'Name\uD800X \uDFFF\uD83D\uDE00';
const KEPT = 'Name\uFFFDX \uFFFD\uD83D\uDE00';

type User = ReturnType<typeof userEvent.setup>;

/** A field by its label, or by its placeholder where it has none. */
const field = (name: string) =>
  (screen.queryByLabelText(name) ?? screen.getByPlaceholderText(name)) as HTMLInputElement | HTMLTextAreaElement;
const savedLabel = () => current.stores.labels.getState().savedLabels[0];

async function openSaveDialog(user: User) {
  render(<DesignerPage />);
  await user.click(screen.getByRole('button', { name: 'Save' }));
}

interface TextFieldCase {
  /** the field's label, or its placeholder */
  field: string;
  open: (user: User) => Promise<unknown>;
  /** the text the model holds once the paste is acted on */
  kept: (user: User) => Promise<unknown>;
}

const TEXT_FIELDS: Record<string, TextFieldCase> = {
  "the save dialog's name": {
    field: 'Label Name *',
    open: openSaveDialog,
    async kept(user) {
      await user.click(screen.getByRole('button', { name: 'Save Label' }));
      return savedLabel().name;
    },
  },
  "the save dialog's description": {
    field: 'Description (Optional)',
    open: openSaveDialog,
    async kept(user) {
      await user.click(screen.getByRole('button', { name: 'Save Label' }));
      return savedLabel().description;
    },
  },
  "the network printer's address": {
    field: 'Printer IP address',
    open: () => renderScreen('/settings', SettingsPage),
    // Such text is no IP address: Connect refuses it, quoting what it read.
    async kept(user) {
      await user.click(screen.getByRole('button', { name: 'Connect' }));
      await act(settle);
      expect(localStorage.getItem(LAST_DEVICE_KEY)).toBeNull();
      const refusal = screen.getByText(/is not an IP address/).textContent ?? '';
      return /^"(.*)" is not an IP address/s.exec(refusal)?.[1];
    },
  },
  "the library's search": {
    field: 'Search saved labels...',
    open: () => renderScreen('/templates', TemplatesPage),
    kept: async () => field('Search saved labels...').value,
  },
  "the history's search": {
    field: 'Search history by name...',
    open: () => renderScreen('/history', HistoryPage),
    kept: async () => field('Search history by name...').value,
  },
  "the dashboard's template search": {
    field: 'Search for a template...',
    open: async () => render(<TemplateCatalog onOpenTemplate={() => {}} />),
    kept: async () => field('Search for a template...').value,
  },
};

beforeEach(() => {
  localStorage.clear();
  current.stores = freshPageStores();
  installFakeHost({ probe_printer_connection: { reachable: true, jobCount: 0, statusText: 'ok', error: null } });
});

afterEach(() => {
  cleanup();
  removeFakeHost();
});

describe('text fields', () => {
  it.each(Object.entries(TEXT_FIELDS))('%s holds U+FFFD for a lone surrogate', async (_what, textField) => {
    const user = userEvent.setup();
    await textField.open(user);
    await user.clear(field(textField.field));
    await user.click(field(textField.field));
    await user.paste(PASTED);
    expect(field(textField.field).value).toBe(KEPT);
    expect(await textField.kept(user)).toBe(KEPT);
  });
});
