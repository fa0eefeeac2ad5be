import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { StorageNotice } from '../../shell/StorageNotice';
import { useStorageNoticesStore } from '../../stores/storageNotices';

beforeEach(() => useStorageNoticesStore.setState({ notice: null }));
afterEach(cleanup);

describe('StorageNotice', () => {
  it('shows the latest report as an alert until it is closed', () => {
    render(<StorageNotice />);
    expect(screen.queryByRole('alert')).toBeNull();
    act(() => useStorageNoticesStore.getState().report('First was not saved: storage is full.'));
    act(() => useStorageNoticesStore.getState().report('Second was not saved: storage is full.'));
    expect(screen.getByRole('alert').textContent).toContain('Second was not saved: storage is full.');
    fireEvent.click(screen.getByRole('button', { name: 'Close message' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(useStorageNoticesStore.getState().notice).toBeNull();
  });
});
