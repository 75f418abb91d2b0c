!Content-Length: 99999999999

xxgarbage

Content-Length: 207

{"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {"general": {"positionEncodings": ["utf-8"]}, "textDocument": {"documentSymbol": {"hierarchicalDocumentSymbolSupport": true}}}}}Content-Length: 3

[1]Content-Length: 6

[1, 2]Content-Length: 43

{"jsonrpc": "2.0", "id": {}, "method": "x"}