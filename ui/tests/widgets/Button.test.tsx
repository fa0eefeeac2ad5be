import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { createRef } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Button, type ButtonProps } from '../../widgets/Button';
import styles from '../../widgets/Button.module.css';

afterEach(cleanup);

describe('Button', () => {
  it.each<[string, ButtonProps, string[]]>([
    ['the defaults', {}, [styles.button, styles.primary, styles.md]],
    [
      'a variant, a size and a caller class',
      { variant: 'ghost', size: 'lg', className: 'mine' },
      [styles.button, styles.ghost, styles.lg, 'mine'],
    ],
    ['a destructive small one', { variant: 'destructive', size: 'sm' }, [styles.button, styles.destructive, styles.sm]],
    ['values outside the lists', { variant: 'loud', size: 'constructor' } as unknown as ButtonProps, [styles.button]],
  ])('orders its classes for %s', (_case, props, classes) => {
    render(<Button {...props}>Go</Button>);
    expect(screen.getByRole('button', { name: 'Go' }).className.split(' ')).toEqual(classes);
  });

  it('has a distinct class for every variant and size', () => {
    const classes = [
      styles.button,
      styles.primary,
      styles.secondary,
      styles.ghost,
      styles.destructive,
      styles.sm,
      styles.md,
      styles.lg,
    ];
    expect(classes.every((name) => typeof name === 'string' && name.length > 0)).toBe(true);
    expect(new Set(classes).size).toBe(classes.length);
  });

  it('passes attributes and the reference on to the button element', async () => {
    const ref = createRef<HTMLButtonElement>();
    const onClick = vi.fn();
    render(
      <Button ref={ref} title="Send it" type="submit" onClick={onClick} style={{ width: 90 }}>
        Send
      </Button>,
    );
    const button = screen.getByRole('button', { name: 'Send' });
    expect(ref.current).toBe(button);
    expect(button).toHaveProperty('type', 'submit');
    expect(button.title).toBe('Send it');
    expect(button.style.width).toBe('90px');
    await userEvent.click(button);
    expect(onClick).toHaveBeenCalledTimes(1);
  });

  it('ignores the pointer while disabled', async () => {
    const onClick = vi.fn();
    render(
      <Button disabled onClick={onClick}>
        Print
      </Button>,
    );
    await userEvent.click(screen.getByRole('button', { name: 'Print' }));
    expect(onClick).not.toHaveBeenCalled();
  });

  it('renders its single child in place of a button, with the class, props and reference', async () => {
    const ref = createRef<HTMLButtonElement>();
    const onClick = vi.fn();
    render(
      <Button asChild variant="secondary" className="extra" ref={ref} onClick={onClick}>
        <a href="#help" className="own">
          Help
        </a>
      </Button>,
    );
    const link = screen.getByRole('link', { name: 'Help' });
    expect(screen.queryByRole('button')).toBeNull();
    expect(ref.current).toBe(link);
    expect(link.className.split(' ')).toEqual(
      expect.arrayContaining([styles.button, styles.secondary, styles.md, 'extra', 'own']),
    );
    await userEvent.click(link);
    expect(onClick).toHaveBeenCalledTimes(1);
  });
});
