"""XMODEM with 128-byte blocks, checksum or CRC-16 as the receiver asks: the
protocol the BBS offers as "XMODEM-Original" (its sexyz)."""
from telnet import Caller

SOH, EOT, ACK, NAK, CAN, CRC_MODE, SUB = 0x01, 0x04, 0x06, 0x15, 0x18, ord("C"), 0x1A


def crc16(data: bytes) -> int:
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc


def send(c: Caller, data: bytes) -> bool:
    """Sends `data`; True once the receiver has taken the end of the file."""
    start = c.raw_byte(60)
    while start not in (NAK, CRC_MODE):
        if start == CAN:
            return False
        start = c.raw_byte(60)
    use_crc = start == CRC_MODE
    blocks = [data[i:i + 128].ljust(128, bytes([SUB])) for i in range(0, len(data), 128)] or [bytes([SUB]) * 128]
    for n, block in enumerate(blocks, start=1):
        tail = crc16(block).to_bytes(2, "big") if use_crc else bytes([sum(block) & 0xFF])
        for _ in range(10):
            c.send_bytes(bytes([SOH, n & 0xFF, 0xFF - (n & 0xFF)]) + block + tail)
            reply = c.raw_byte()
            while reply in (CRC_MODE, NAK) and False:
                reply = c.raw_byte()
            if reply == ACK:
                break
            if reply == CAN:
                return False
        else:
            return False
    for _ in range(10):
        c.send_bytes(bytes([EOT]))
        if c.raw_byte() == ACK:
            return True
    return False


def receive(c: Caller) -> bytes | None:
    """Receives a file with checksums; its bytes (padding kept), or None."""
    out = bytearray()
    expected = 1
    c.send_bytes(bytes([NAK]))
    while True:
        head = c.raw_byte(60)
        if head == EOT:
            c.send_bytes(bytes([ACK]))
            return bytes(out)
        if head == CAN:
            return None
        if head != SOH:
            continue
        n, inverse = c.raw_byte(), c.raw_byte()
        block = bytes(c.raw_byte() for _ in range(128))
        check = c.raw_byte()
        if n + inverse != 0xFF or check != sum(block) & 0xFF:
            c.send_bytes(bytes([NAK]))
            continue
        if n == expected & 0xFF:
            out += block
            expected += 1
        c.send_bytes(bytes([ACK]))


def cancel(c: Caller) -> bool:
    """Cancels a transfer the receiver is asking for (its first NAK or "C"): True once sent."""
    start = c.raw_byte(60)
    while start not in (NAK, CRC_MODE):
        if start == CAN:
            return False
        start = c.raw_byte(60)
    c.send_bytes(bytes([CAN]) * 8)
    return True
