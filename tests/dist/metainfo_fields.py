#!/usr/bin/env python3
"""The fields of an AppStream metainfo file that validators since AppStream 1.0 ask for,
read here for the older appstreamcli of Debian 12, which does not know them yet: a homepage
URL, the author in one <developer id="rDNS"><name> block, no deprecated <developer_name>.
Prints each fault and exits 1 when there is one.
  metainfo_fields.py FILE"""
import re
import sys
import xml.etree.ElementTree as ET

LANG = "{http://www.w3.org/XML/1998/namespace}lang"
component = ET.parse(sys.argv[1]).getroot()
faults = []
homepages = [u for u in component.findall("url") if u.get("type") == "homepage"]
if len(homepages) != 1 or not re.fullmatch(r"https://[^\s/]+\.[a-z]+/\S*", homepages[0].text or ""):
    faults.append("one <url type=\"homepage\"> with an https address")
if component.find("developer_name") is not None:
    faults.append("<developer_name> is deprecated: <developer id=...><name>")
developers = component.findall("developer")
if len(developers) != 1:
    faults.append("exactly one <developer> block")
else:
    developer = developers[0]
    if not re.fullmatch(r"[a-z0-9]+(\.[a-z0-9_-]+)+", developer.get("id", "")):
        faults.append("<developer> needs an id in reverse-DNS form, lower case")
    names = [n for n in developer.findall("name") if n.get(LANG) is None]
    if len(names) != 1 or not (names[0].text or "").strip():
        faults.append("<developer> needs one untranslated <name>")
for fault in faults:
    print("metainfo: " + fault)
sys.exit(1 if faults else 0)
