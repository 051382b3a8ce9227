"""Reading a printed page in the page tests: the words pdftotext -bbox-layout found and a
picture pdftoppm drew (binary PGM or PPM)."""
import re


def words(xhtml):
    """(xMin, yMin, xMax, yMax, word) of every word, in points, in reading order."""
    return [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
        open(xhtml, encoding='utf-8').read())]


def picture(pnm):
    """(width, height, pixel bytes) of a PGM or PPM file."""
    _, w, h, _, px = open(pnm, 'rb').read().split(maxsplit=4)
    return int(w), int(h), px
