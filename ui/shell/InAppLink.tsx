import { createLink, useRouter } from '@tanstack/react-router';
import { forwardRef, type AnchorHTMLAttributes, type MouseEvent } from 'react';

const PRIMARY_BUTTON = 0;
const MIDDLE_BUTTON = 1;

/**
 * A click that a browser would take to a new tab or window: the middle button,
 * or the primary one with a modifier key held. The router's link leaves these
 * to the browser, which in the desktop window loads the whole page again.
 */
function asksForAnotherView(event: MouseEvent): boolean {
  if (event.button === MIDDLE_BUTTON) return true;
  return event.button === PRIMARY_BUTTON && (event.ctrlKey || event.shiftKey || event.metaKey || event.altKey);
}

type AnchorProps = AnchorHTMLAttributes<HTMLAnchorElement>;

// The window has no tabs or second windows, so such a click moves the router
// in place, as a plain click does; the label being designed stays.
const InAppAnchor = forwardRef<HTMLAnchorElement, AnchorProps>(function InAppAnchor(
  { onClick, onAuxClick, ...rest },
  ref,
) {
  const router = useRouter();
  const followInPlace = (event: MouseEvent<HTMLAnchorElement>) => {
    if (event.defaultPrevented || !asksForAnotherView(event) || !rest.href) return;
    event.preventDefault();
    void router.navigate({ href: rest.href });
  };
  return (
    <a
      ref={ref}
      {...rest}
      onClick={(event) => {
        onClick?.(event);
        followInPlace(event);
      }}
      onAuxClick={(event) => {
        onAuxClick?.(event);
        followInPlace(event);
      }}
    />
  );
});

/** The router's link for the application's own screens, followed in place by every kind of click. */
export const InAppLink = createLink(InAppAnchor);
