# Reads a workbook file with Python's own zip and XML modules (an
# independent reader of what the book writer saved) and prints, as JSON, each
# sheet's name, cell values (texts, numbers with their stored text,
# formulas; "wrap" or "shrink" when the cell's format wraps or shrinks its
# text to fit), merges, row breaks, header, orientation, paper, page scale and
# fit, horizontal centring, margins [in], column widths [characters], row
# heights [pt] and pictures, and the workbook's defined names.
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

M = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
ns = {'m': M}

z = zipfile.ZipFile(sys.argv[1])
wb = ET.fromstring(z.read('xl/workbook.xml'))
rels = ET.fromstring(z.read('xl/_rels/workbook.xml.rels'))
target = {r.get('Id'): r.get('Target') for r in rels}
strings = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        strings.append(''.join(t.text or '' for t in si.iter('{%s}t' % M)))
# The text fitting of each cell format (styles.xml, cellXfs by index).
fitting = []
if 'xl/styles.xml' in z.namelist():
    xfs = ET.fromstring(z.read('xl/styles.xml')).find('m:cellXfs', ns)
    for xf in (xfs if xfs is not None else []):
        a = xf.find('m:alignment', ns)
        fitting.append({k: True for k in ('wrapText', 'shrinkToFit')
                        if a is not None and a.get(k) in ('1', 'true')})
out = {'sheets': [], 'names': {}}
for dn in wb.findall('m:definedNames/m:definedName', ns):
    out['names'].setdefault(dn.get('name'), {})[dn.get('localSheetId')] = dn.text
for s in wb.findall('m:sheets/m:sheet', ns):
    x = ET.fromstring(z.read('xl/' + target[s.get('{%s}id' % R)]))
    cells = {}
    for c in x.iter('{%s}c' % M):
        v = c.find('m:v', ns)
        f = c.find('m:f', ns)
        if f is not None:
            cells[c.get('r')] = {'f': f.text}
        elif c.get('t') == 'inlineStr':
            cells[c.get('r')] = {'s': ''.join(t.text or '' for t in c.iter('{%s}t' % M))}
        elif v is not None:
            cells[c.get('r')] = ({'s': strings[int(v.text)]} if c.get('t') == 's'
                                 else {'n': float(v.text), 'text': v.text})
        fit = fitting[int(c.get('s'))] if c.get('s') and int(c.get('s')) < len(fitting) else {}
        if c.get('r') in cells:
            if fit.get('wrapText'):
                cells[c.get('r')]['wrap'] = True
            if fit.get('shrinkToFit'):
                cells[c.get('r')]['shrink'] = True
    header = x.find('m:headerFooter/m:oddHeader', ns)
    setup = x.find('m:pageSetup', ns)
    margins = x.find('m:pageMargins', ns)
    fit = x.find('m:sheetPr/m:pageSetUpPr', ns)
    centred = x.find('m:printOptions', ns)
    form = x.find('m:sheetFormatPr', ns)
    out['sheets'].append({
        'name': s.get('name'),
        'cells': cells,
        'merges': [m.get('ref') for m in x.findall('m:mergeCells/m:mergeCell', ns)],
        'breaks': [int(b.get('id')) for b in x.findall('m:rowBreaks/m:brk', ns)],
        'header': header.text if header is not None else '',
        'orientation': setup.get('orientation', '') if setup is not None else '',
        'scale': int(setup.get('scale', '100')) if setup is not None else 100,
        'fitToWidth': int(setup.get('fitToWidth', '1')) if setup is not None else 1,
        'fitToHeight': int(setup.get('fitToHeight', '1')) if setup is not None else 1,
        'fitToPage': fit is not None and fit.get('fitToPage') in ('1', 'true'),
        'centred': centred is not None and centred.get('horizontalCentered') in ('1', 'true'),
        'margins': {k: float(v) for k, v in margins.attrib.items()} if margins is not None else {},
        'paper': int(setup.get('paperSize', '1')) if setup is not None else 1,
        'columns': [[int(c.get('min')), int(c.get('max')), float(c.get('width'))]
                    for c in x.findall('m:cols/m:col', ns)],
        'rowHeights': {r.get('r'): float(r.get('ht')) for r in x.findall('m:sheetData/m:row', ns)
                       if r.get('ht') is not None},
        'defaultRowHeight': float(form.get('defaultRowHeight', '15')) if form is not None else 15.0,
        'pictures': len(x.findall('m:drawing', ns)),
    })
print(json.dumps(out, ensure_ascii=False))
