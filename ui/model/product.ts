// The product's identity, shared with the native half through one file.
import product from '../../product.json';

/** The product's web site, on the secure web scheme. */
export const PRODUCT_WEB_ADDRESS: string = product.webAddress;

/** A page of the product's web site. */
export function productPageAddress(path: string): string {
  return new URL(path, PRODUCT_WEB_ADDRESS).toString();
}

/**
 * An address on one of the product's sub-sites: the site's host with its
 * leading "www." replaced by `site` (www.zumeli.com → track.zumeli.com).
 */
export function productSiteAddress(site: string, path: string): string {
  const address = new URL(PRODUCT_WEB_ADDRESS);
  address.hostname = `${site}.${address.hostname.replace(/^www\./, '')}`;
  address.pathname = path;
  return address.toString();
}
