import { useEffect, useState, type DependencyList } from 'react';

/**
 * The image of the latest render for the given inputs. A render that finishes
 * after a newer one has started is dropped; the last image stays on screen
 * until its successor is ready.
 */
export function useSymbolImage(
  render: () => Promise<HTMLImageElement | null>,
  inputs: DependencyList,
  onImageChange?: () => void,
): HTMLImageElement | null {
  const [image, setImage] = useState<HTMLImageElement | null>(null);
  useEffect(() => {
    let latest = true;
    void render().then((rendered) => {
      if (latest) setImage(rendered);
    });
    return () => {
      latest = false;
    };
  }, inputs); // the render closes over exactly these inputs
  useEffect(() => {
    onImageChange?.();
  }, [image]); // only a new image concerns the caller
  return image;
}
