export const draw = (text) => text.length;
