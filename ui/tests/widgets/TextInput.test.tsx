import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { createRef, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TextInput } from '../../widgets/TextInput';
import styles from '../../widgets/TextInput.module.css';

afterEach(cleanup);

describe('TextInput', () => {
  it('renders no label element without a label, and no message without an error', () => {
    const { container } = render(<TextInput placeholder="IP address" />);
    expect(container.querySelector('label')).toBeNull();
    const input = screen.getByPlaceholderText('IP address');
    expect(input.className).toBe(styles.input);
    expect(input.getAttribute('aria-invalid')).toBeNull();
    expect(container.querySelectorAll('p')).toHaveLength(0);
  });

  it.each([
    ['with an id of its own', 'ip-field'],
    ['without an id', undefined],
  ])('ties the label to the input %s', (_case, id) => {
    render(<TextInput label="Printer IP" id={id} />);
    const input = screen.getByLabelText('Printer IP');
    expect(input.tagName).toBe('INPUT');
    if (id) expect(input.id).toBe(id);
  });

  it('shows an error under the input and marks its border', () => {
    render(<TextInput label="Port" error="Port must be 1 to 65535" defaultValue="0" />);
    const input = screen.getByLabelText('Port');
    expect(input.className.split(' ')).toEqual([styles.input, styles.invalid]);
    expect(styles.invalid).toEqual(expect.any(String));
    expect(input.getAttribute('aria-invalid')).toBe('true');
    const message = screen.getByText('Port must be 1 to 65535');
    expect(input.compareDocumentPosition(message) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
  });

  it('passes the input attributes, handlers and reference on to the input element', async () => {
    const ref = createRef<HTMLInputElement>();
    const onBlur = vi.fn();
    function Controlled() {
      const [value, setValue] = useState('1');
      return (
        <TextInput
          ref={ref}
          label="Copies"
          type="number"
          min={1}
          max={99}
          step={1}
          value={value}
          onBlur={onBlur}
          onChange={(event) => setValue(event.target.value)}
        />
      );
    }
    render(<Controlled />);
    const input = screen.getByLabelText('Copies') as HTMLInputElement;
    expect(ref.current).toBe(input);
    expect([input.type, input.min, input.max, input.step]).toEqual(['number', '1', '99', '1']);
    await userEvent.type(input, '2');
    expect(input.value).toBe('12');
    await userEvent.tab();
    expect(onBlur).toHaveBeenCalledTimes(1);
  });
});
