Content-Length: 127

{"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {"general": {"positionEncodings": ["utf-32"]}}}}Content-Length: 57

{"jsonrpc": "2.0", "method": "initialized", "params": {}}Content-Length: 315

{"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///l/LEV1.MAP", "languageId": "vellmap", "version": 1, "text": "DEFCITY 1\r\nNAME\r\nOld Harbor\r\nWEAPN\r\nArms\r\nITEM 1 War Axe 5 5\r\nBANK\r\nENDDEF\r\nDEFSUBMAP 2\r\nGG\tG\u2248\r\nW1\r\nDEFMAP\r\nGGA\r\nHALT\r\n"}}}Content-Length: 470

{"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///l/LEV1.MAP", "version": 2}, "contentChanges": [{"range": {"start": {"line": 3, "character": 4}, "end": {"line": 3, "character": 4}}, "text": "O"}, {"range": {"start": {"line": 6, "character": 0}, "end": {"line": 6, "character": 0}}, "text": "ENDITEM\r\n"}, {"range": {"start": {"line": 9, "character": 0}, "end": {"line": 10, "character": 1}}, "text": "DEFCITY 2\r\n"}]}}Content-Length: 279

{"jsonrpc": "2.0", "id": 2, "method": "textDocument/codeAction", "params": {"textDocument": {"uri": "file:///l/LEV1.MAP"}, "range": {"start": {"line": 6, "character": 0}, "end": {"line": 7, "character": 2}}, "context": {"diagnostics": [], "only": ["quickfix", "source.fixAll"]}}}Content-Length: 159

{"jsonrpc": "2.0", "id": 3, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///l/LEV1.MAP"}, "position": {"line": 9, "character": 4}}}Content-Length: 111

{"jsonrpc": "2.0", "method": "textDocument/didSave", "params": {"textDocument": {"uri": "file:///l/LEV1.MAP"}}}Content-Length: 99999999999

{"jsonrpc"Content-Length: 2

{}