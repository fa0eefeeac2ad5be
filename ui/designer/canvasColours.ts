// The canvas draws the label itself, so it uses print colours rather than the
// page's style tokens.
export const LABEL_PAPER = '#FFFFFF';
export const INK = '#000000';
export const SELECTION = '#7C3AED';
export const HANDLE_FILL = '#FFFFFF';
export const GRID_DOT = '#CBD5E1';
export const MARGIN_GUIDE = '#E2E8F0';
export const PLACEHOLDER_FILL = '#f8fafc';
export const PLACEHOLDER_OUTLINE = '#CBD5E1';
