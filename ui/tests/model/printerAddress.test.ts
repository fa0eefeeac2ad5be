import { describe, expect, it } from 'vitest';
import { addressText, isIpAddress } from '../../model/printerAddress';

describe('isIpAddress: what the host reads as a literal address', () => {
  it.each([
    '192.168.1.100',
    '0.0.0.0',
    '255.255.255.255',
    '::1',
    '[::1]',
    'fe80::1',
    'FE80::A:b',
    '::',
    '2001:db8:0:0:0:0:0:1',
    '::ffff:10.0.0.1',
  ])('takes %j', (ip) => expect(isIpAddress(ip)).toBe(true));

  it.each([
    'localhost',
    'printer.local',
    '',
    '1.2.3',
    '1.2.3.4.5',
    '1.2.3.256',
    '01.2.3.4',
    '1.2.3.4:9100',
    '::1:9100:1:2:3:4:5:6',
    '[::1]:9100',
    '[1.2.3.4]',
    '[::1',
    'fe80::1%eth0',
    ':::1',
    '12345::1',
    'g::1',
    ' ::1',
    '0x7f.0.0.1',
  ])('refuses %j', (ip) => expect(isIpAddress(ip)).toBe(false));
});

describe('addressText', () => {
  it.each([
    ['::1', 43277, '[::1]:43277'],
    ['fe80::1', 9100, '[fe80::1]:9100'],
    ['[::1]', 9100, '[::1]:9100'],
    ['10.0.0.5', 9100, '10.0.0.5:9100'],
  ])('shows %j and %i as %j', (ip, port, text) => expect(addressText(ip, port)).toBe(text));
});
