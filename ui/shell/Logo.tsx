import type { CSSProperties } from 'react';
import styles from './Logo.module.css';

export type LogoSize = 'xs' | 'sm' | 'md' | 'lg' | 'xl';

interface LogoDimensions {
  height: number;
  fullWidth: number;
}

// Full-logo widths follow the picture's 567:128 aspect; the mark is square.
const LOGO_SIZES: Readonly<Record<LogoSize, LogoDimensions>> = {
  xs: { height: 16, fullWidth: 71 },
  sm: { height: 22, fullWidth: 97 },
  md: { height: 26, fullWidth: 115 },
  lg: { height: 32, fullWidth: 142 },
  xl: { height: 44, fullWidth: 195 },
};

export interface LogoProps {
  size?: LogoSize;
  iconOnly?: boolean;
  className?: string;
  style?: CSSProperties;
}

export function Logo({ size = 'sm', iconOnly = false, className = '', style }: LogoProps) {
  // Callers outside TypeScript may pass anything; an unknown size draws as "sm".
  const { height, fullWidth } = Object.hasOwn(LOGO_SIZES, size) ? LOGO_SIZES[size] : LOGO_SIZES.sm;
  const width = iconOnly ? height : fullWidth;
  return (
    <div className={`${styles.logo} ${className}`.trim()} style={style}>
      <img
        src={iconOnly ? '/zumeli-mark.png' : '/zumeli-logo.png'}
        alt="ZUMELI"
        width={width}
        height={height}
        style={{ height: `${height}px`, width: 'auto', display: 'block', objectFit: 'contain' }}
        draggable={false}
      />
    </div>
  );
}
