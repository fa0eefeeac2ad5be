import { Slot } from '@radix-ui/react-slot';
import type { ComponentPropsWithRef } from 'react';
import styles from './Button.module.css';

export type ButtonVariant = 'primary' | 'secondary' | 'ghost' | 'destructive';
export type ButtonSize = 'sm' | 'md' | 'lg';

export type ButtonProps = ComponentPropsWithRef<'button'> & {
  variant?: ButtonVariant;
  size?: ButtonSize;
  /** Render the single child element in place of a button, giving it the button's class and props. */
  asChild?: boolean;
};

const VARIANT_CLASSES: Record<ButtonVariant, string> = {
  primary: styles.primary,
  secondary: styles.secondary,
  ghost: styles.ghost,
  destructive: styles.destructive,
};

const SIZE_CLASSES: Record<ButtonSize, string> = {
  sm: styles.sm,
  md: styles.md,
  lg: styles.lg,
};

/** The class of `key` in `table`; a key the table does not hold (say, from untyped code) gives none. */
function classFor(table: Record<string, string>, key: string): string | undefined {
  return Object.hasOwn(table, key) ? table[key] : undefined;
}

export function Button({ variant = 'primary', size = 'md', asChild = false, className, ...rest }: ButtonProps) {
  const Element = asChild ? Slot : 'button';
  const classes = [styles.button, classFor(VARIANT_CLASSES, variant), classFor(SIZE_CLASSES, size), className];
  return <Element className={classes.filter(Boolean).join(' ')} {...rest} />;
}
