import { Component, type ErrorInfo, type ReactNode } from 'react';
import { CircleAlert, RotateCcw } from 'lucide-react';
import { Button } from '../widgets/Button';
import { reloadPage } from './reloadPage';
import styles from './ViewErrorBoundary.module.css';

export interface ViewErrorBoundaryProps {
  children?: ReactNode;
  fallbackTitle?: string;
}

interface ViewErrorBoundaryState {
  hasError: boolean;
  error: unknown;
}

/** The message of a thrown value; values without one show an empty block. */
function messageOf(error: unknown): string {
  if (typeof error === 'object' && error !== null && 'message' in error) return String(error.message ?? '');
  return '';
}

/** Keeps a screen's rendering failure inside the main area; the sidebar stays usable. */
export class ViewErrorBoundary extends Component<ViewErrorBoundaryProps, ViewErrorBoundaryState> {
  state: ViewErrorBoundaryState = { hasError: false, error: null };

  static getDerivedStateFromError(error: unknown): ViewErrorBoundaryState {
    return { hasError: true, error: error ?? null };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('Zumeli Desktop Uncaught Component Error:', error, info.componentStack);
  }

  handleReset = (): void => {
    this.setState({ hasError: false, error: null });
  };

  handleReload = (): void => {
    this.setState({ hasError: false, error: null });
    reloadPage();
  };

  render() {
    if (!this.state.hasError) return this.props.children;
    const { error } = this.state;
    return (
      <div className={styles.fallback} role="alert">
        <div className={styles.iconCircle}>
          <CircleAlert size={28} />
        </div>
        <h2 className={styles.title}>{this.props.fallbackTitle ?? 'Something went wrong in this view'}</h2>
        <p className={styles.text}>
          An unexpected error occurred while rendering. Your hardware connections and saved templates are safe.
        </p>
        {error !== null && <pre className={styles.message}>{messageOf(error)}</pre>}
        <div className={styles.actions}>
          <Button variant="secondary" size="sm" onClick={this.handleReset}>
            <RotateCcw size={13} />
            Try Again
          </Button>
          <Button variant="primary" size="sm" onClick={this.handleReload}>
            Reload Studio
          </Button>
        </div>
      </div>
    );
  }
}
