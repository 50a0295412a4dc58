# Reads the printed pages of every sheet of a workbook file from its page
# set-up, as the spreadsheet programs lay them out (Python's own zip and XML
# modules, independent of the book writer): the print area (the used range
# when none is named), cut at the manual row and column breaks; column
# widths as the file stores them (characters of the default font with the
# cell padding included), each taken as the wider of two readings: Excel's
# (a digit 7 pixels wide, whole pixels at 96 pixels to the inch) and
# LibreOffice's (the digit of the default font as the font draws it: Arial
# or its twin Liberation Sans 0.556 em, Calibri or its twin Carlito
# 0.507 em); row heights in whole pixels; the print scale,
# or fit-to-page. Prints, as JSON, one entry per page: the sheet, the page,
# the content's width and height at the scale it prints at, and the room
# the paper leaves inside its margins, all in points.
import json
import math
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

M = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
ns = {'m': M}
PAPER = {1: (612, 792), 5: (612, 1008), 8: (842, 1191), 9: (595, 842), 11: (420, 595), 12: (729, 1032),
         13: (516, 729)}


def column(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n


def cell(ref):
    m = re.match(r'\$?([A-Z]+)\$?(\d+)', ref)
    return int(m.group(2)), column(m.group(1))


DIGIT_EM = {'Arial': 1139 / 2048, 'Liberation Sans': 1139 / 2048, 'Calibri': 1038 / 2048, 'Carlito': 1038 / 2048}


def width_points(chars):
    # The stored width already holds the padding: whole pixels of it
    # (Excel), or as many of the default font's digits (LibreOffice).
    pixels = int((256 * chars + int(128 / 7)) / 256 * 7)
    return max(pixels * 72 / 96, chars * digit)


z = zipfile.ZipFile(sys.argv[1])
font = ET.fromstring(z.read('xl/styles.xml')).find('m:fonts/m:font', ns)
digit = DIGIT_EM[font.find('m:name', ns).get('val')] * float(font.find('m:sz', ns).get('val'))
wb = ET.fromstring(z.read('xl/workbook.xml'))
rels = ET.fromstring(z.read('xl/_rels/workbook.xml.rels'))
target = {r.get('Id'): r.get('Target') for r in rels}
areas = {}
for dn in wb.findall('m:definedNames/m:definedName', ns):
    if dn.get('name') == '_xlnm.Print_Area':
        refs = dn.text.split('!')[-1].split(':')
        areas[int(dn.get('localSheetId'))] = (cell(refs[0]), cell(refs[-1]))
pages = []
for index, s in enumerate(wb.findall('m:sheets/m:sheet', ns)):
    x = ET.fromstring(z.read('xl/' + target[s.get('{%s}id' % R)]))
    fmt = x.find('m:sheetFormatPr', ns)
    default_height = float(fmt.get('defaultRowHeight', '15')) if fmt is not None else 15.0
    default_width = width_points(float(fmt.get('defaultColWidth', '8.43'))) if fmt is not None and fmt.get(
        'defaultColWidth') else 48.0
    widths = {}
    for col in x.findall('m:cols/m:col', ns):
        for c in range(int(col.get('min')), int(col.get('max')) + 1):
            widths[c] = width_points(float(col.get('width'))) if col.get('hidden') != '1' else 0
    heights = {}
    last_row, last_col = 1, 1
    for row in x.findall('m:sheetData/m:row', ns):
        r = int(row.get('r'))
        if row.get('ht'):
            heights[r] = float(row.get('ht'))
        last_row = max(last_row, r)
        for c in row.findall('m:c', ns):
            last_col = max(last_col, cell(c.get('r'))[1])
    (top, left), (bottom, right) = areas.get(index, ((1, 1), (last_row, last_col)))
    setup = x.find('m:pageSetup', ns)
    props = x.find('m:sheetPr/m:pageSetUpPr', ns)
    margins = x.find('m:pageMargins', ns)
    paper = PAPER.get(int(setup.get('paperSize', '9')) if setup is not None else 9, (595, 842))
    if setup is not None and setup.get('orientation') == 'landscape':
        paper = (paper[1], paper[0])
    margin = {k: float(margins.get(k, '0')) * 72 if margins is not None else 0 for k in
              ('left', 'right', 'top', 'bottom')}
    room_w = paper[0] - margin['left'] - margin['right']
    room_h = paper[1] - margin['top'] - margin['bottom']
    starts = [top] + sorted(int(b.get('id')) + 1 for b in x.findall('m:rowBreaks/m:brk', ns)
                            if top < int(b.get('id')) + 1 <= bottom)
    col_starts = [left] + sorted(int(b.get('id')) + 1 for b in x.findall('m:colBreaks/m:brk', ns)
                                 if left < int(b.get('id')) + 1 <= right)
    strips = [sum(widths.get(c, default_width) for c in range(a, b))
              for a, b in zip(col_starts, col_starts[1:] + [right + 1])]
    width = max(strips)
    bands = [sum(math.ceil(heights.get(r, default_height) / 0.75) * 0.75 for r in range(a, b)) for a, b in zip(starts, starts[1:] + [bottom + 1])]
    fit = props is not None and props.get('fitToPage') == '1'
    if fit:
        tall = int(setup.get('fitToHeight', '1')) if setup is not None else 1
        wide = int(setup.get('fitToWidth', '1')) if setup is not None else 1
        scale = min(1.0, room_w * max(wide, 1) / width) if wide else 1.0
        if tall:
            scale = min(scale, room_h * tall / sum(bands))
        # The manual breaks stay: every band is printed at that one scale.
    else:
        scale = int(setup.get('scale', '100')) / 100 if setup is not None else 1.0
    # Pages run down the row bands, then across the column strips.
    n = 0
    for w in strips:
        for h in bands:
            n += 1
            pages.append({'sheet': s.get('name'), 'page': n, 'width': w * scale, 'height': h * scale,
                          'roomWidth': room_w, 'roomHeight': room_h, 'scale': scale})
print(json.dumps(pages, ensure_ascii=False))
